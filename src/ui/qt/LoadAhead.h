#pragma once
// Loading that the main menu's first frame would otherwise wait for, done on
// threads of their own while the main thread goes on. Each thread is joined
// when the returned object goes.
#include <thread>

namespace nb::ui::qt {

// Fontconfig reads its configuration (dozens of XML files) and the cache of
// every font folder the first time a font is looked up, which the first
// window's first caption would otherwise wait for. Started before the
// QApplication, it runs while Qt loads its platform plugin and connects to
// the display; join it before the first window is made.
std::jthread loadFontConfigAhead();

// Qt loads every picture reader plugin the first time it reads a picture,
// which a menu bar does as it is made (the icon of its overflow button).
// Started once the QApplication exists, they load while the first window's
// widgets are made; Qt's plugin loader is shared by threads and locked, so a
// picture read before they are loaded just waits for them.
std::jthread loadImageReadersAhead();

// The first change a widget reports to the accessibility layer (the menu's
// first caption) makes Qt connect to the session bus for the screen
// readers, and the main thread waits for that connection: when there is no
// session bus running, for the failed launch of one, a good part of the
// start-up. Connecting on a thread as soon as the QApplication exists, while
// the first window is made, leaves the main thread only what is left of the
// wait; the accessibility layer then finds the connection made (or found
// impossible) and goes on as before.
std::jthread connectSessionBusAhead();

}  // namespace nb::ui::qt
