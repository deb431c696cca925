#pragma once

namespace ostrel {

// Lets accessibility tools see the tab rows as a stock tab bar: a page tab list whose children are
// the page tabs, each named by its caption, selected when its page is shown, and chosen by its
// press action. Installed once; later calls do nothing.
void InstallTabRowsAccessibility();

}  // namespace ostrel
