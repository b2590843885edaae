#pragma once

// Whether Brimwick opens when the user logs in.
namespace LoginItem {

// Whether the login entry is in force now.
bool isEnabled();

// Puts the login entry in place (on) or takes it away (off); a failure is written to the
// activity log as "[fail] open at login: " and the reason. Returns the state in force afterwards,
// which is what the switch shows. Main thread.
bool set(bool on);

} // namespace LoginItem
