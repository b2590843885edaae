#pragma once

// What a screen reader finds in a treemap: a list whose items are the tiles that show their name
// and size, each named by its folder or file and described by its size, and opened by pressing.
namespace TreemapAccessibility {

// Lets Qt's accessibility ask about treemaps; once, after the application object.
void install();

} // namespace TreemapAccessibility
