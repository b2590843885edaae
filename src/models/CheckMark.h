#pragma once

// The state of a tick box that stands for several things: none, all or some of them ticked.
enum class CheckMark { off, on, mixed };
