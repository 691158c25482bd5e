// Forced into every source of a pure library: any Qt header defines QT_VERSION, so reaching one
// from pure code stops the compile here instead of linking the GUI into the core.
#pragma GCC poison QT_VERSION
