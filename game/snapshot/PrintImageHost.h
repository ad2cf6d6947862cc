// PrintImageHost: where a snapshot goes, the platform's "PrintImage" function. It receives the
// captured screen as a PNG in Base64 text and the image name (ImageName.h), once per snapshot;
// the app reads no result and never waits for one.
//
// A browser build answers with the page's download; the desktop build installs the host that
// saves the picture in the user's pictures folder (DesktopPrintImageHost.h). With none installed
// the snapshot is dropped with one information line, so a test or a tool never writes to disk
// unless it asks for it. A platform (or a test) installs its own host with Install.
#pragma once

#include <string>

namespace Korvane::Crellune::Utility {

class PrintImageHost {
public:
    virtual ~PrintImageHost() = default;

    virtual void PrintImage(const std::string& base64Png, const std::string& imageName) = 0;

    // The installed host, else one that drops the picture.
    static PrintImageHost& Instance();
    // Installs `host` (not owned; null goes back to dropping); returns the previous one.
    static PrintImageHost* Install(PrintImageHost* host);
};

} // namespace Korvane::Crellune::Utility
