// Reading, writing and detecting the display settings of "system.cfg".
#include "engine/res/config.h"

#include "engine/core/error.h"
#include "engine/res/disk_path.h"
#include "engine/res/file_system.h"
#include "engine/res/script_reader.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Indexed by render mode.
constexpr const char* RENDER_WORDS[] = {"DDraw", "Software", "OpenGL", "D3D"};
// RENDER_WORD_COUNT must match the four entries of RENDER_WORDS; Load matches a value against each
// entry, and Save uses the count as its bound before indexing.
constexpr int32_t RENDER_WORD_COUNT = 4;

const char* const ERROR_HEADER = "Error in System.cfg (main configuration file)";
const char* const ERROR_FOOTER = "\nReseting to default";

enum class Directive { Render, Bpp, VerticalSync, Mode };

// Reads the current token without advancing; Load advances past the keyword itself. An unknown
// keyword throws at the reader's line and column, which Load turns into one message box followed
// by a fresh detection.
Directive ParseDirective(const TScriptReader& reader) {
    const char* keyword = reader.GetToken();
    if (EqualsIgnoringCase(keyword, "Render")) {
        return Directive::Render;
    }
    if (EqualsIgnoringCase(keyword, "Bpp")) {
        return Directive::Bpp;
    }
    if (EqualsIgnoringCase(keyword, "VerticalSync")) {
        return Directive::VerticalSync;
    }
    if (EqualsIgnoringCase(keyword, "Mode")) {
        return Directive::Mode;
    }
    throw TErrorGramatico(ERR_SCRIPT_WORD, "Unrecognized directive", reader.GetLine(),
                          reader.GetColumn());
}

// The current token must be one of two words; true for the first.
bool ReadChoice(TScriptReader& reader, const char* yes, const char* no, const char* error) {
    // The reader advances only when the word is accepted. Any other word throws with the given
    // error text, leaving the token in place.
    const char* value = reader.GetToken();
    bool chosen = EqualsIgnoringCase(value, yes);
    if (!chosen && !EqualsIgnoringCase(value, no)) {
        throw TErrorGramatico(ERR_SCRIPT_WORD, error, reader.GetLine(), reader.GetColumn());
    }
    reader.Advance();
    return chosen;
}

} // namespace

void TConfig::Load(TFileSystem& files, TConfigPlatform& platform) {
    std::unique_ptr<TStream> stream = files.Open(fileName.CStr(), "rt");
    // A missing file sets fullScreen first, so detection starts from the full-screen rules and
    // never shows the desktop-depth message.
    if (stream == nullptr) {
        fullScreen = true;
        DetectBestSettings(platform);
        return;
    }

    std::string message;
    try {
        TScriptReader reader(stream.get());
        // Each directive is a keyword followed by one value. Directives may repeat, and the last
        // one read wins, since each case simply overwrites its field.
        while (!reader.AtEnd()) {
            Directive directive = ParseDirective(reader);
            reader.Advance();
            switch (directive) {
            case Directive::Render: {
                const char* value = reader.GetToken();
                // An unknown render word leaves render unchanged and is not an error; the token is
                // still consumed, so parsing goes on with the next directive.
                for (int32_t mode = 0; mode < RENDER_WORD_COUNT; ++mode) {
                    if (EqualsIgnoringCase(value, RENDER_WORDS[mode])) {
                        render = mode;
                    }
                }
                reader.Advance();
                break;
            }
            case Directive::Bpp:
                bpp = reader.ReadInt();
                reader.Advance();
                break;
            case Directive::VerticalSync:
                verticalSync = ReadChoice(reader, "On", "Off", "Expected On or Off");
                break;
            case Directive::Mode:
                fullScreen =
                    ReadChoice(reader, "FullScreen", "Window", "Expected FullScreen or Window");
                break;
            }
        }
        return;
    } catch (const TError& error) {
        // Fields assigned before the faulty directive stay set. DetectBestSettings then always
        // overwrites render and bpp and may change fullScreen, but verticalSync keeps whatever was
        // read.
        message = std::string(ERROR_HEADER) + ":\n" + error.GetText() + ERROR_FOOTER;
    } catch (...) {
        message = std::string(ERROR_HEADER) + "." + ERROR_FOOTER;
    }
    // The file is closed before the message box is shown and detection runs.
    stream.reset();
    platform.ShowMessage(message.c_str(), "Error");
    fullScreen = true;
    DetectBestSettings(platform);
}

void TConfig::Save() const {
    if (fileName.IsEmpty()) {
        return;
    }
    // Written beside the old file and renamed over it only once complete, so a full disk or a
    // failed write leaves the previous settings in place.
    const std::string target = ResolveDiskPath(fileName.CStr());
    // The temporary name is resolved too, so it sits beside the file actually found: a config on
    // disk as "System.cfg" gets "System.cfg.tmp" beside it.
    const std::string fresh = ResolveDiskPath((target + ".tmp").c_str());
    FILE* file = OpenDiskFile(fresh.c_str(), "w");
    if (file == nullptr) {
        return;
    }
    // The replacement keeps the permissions the player gave the old file.
    struct stat previous {};
    struct stat created {};
    // Permissions are copied only when both stats succeed and the new file is regular, so a first
    // save keeps the mode fopen gave it. The 07777 mask keeps the permission, setuid, setgid and
    // sticky bits and drops the file-type bits.
    if (::stat(target.c_str(), &previous) == 0 && ::fstat(::fileno(file), &created) == 0 &&
        S_ISREG(created.st_mode)) {
        ::fchmod(::fileno(file), previous.st_mode & 07777);
    }
    // An out-of-range render writes an empty word instead of indexing outside RENDER_WORDS.
    const char* renderWord = render >= 0 && render < RENDER_WORD_COUNT ? RENDER_WORDS[render] : "";
    // One formatted write, as the file has always been written.
    bool written = std::fprintf(file,
                                "#Vorn's adventure config\n\n"
                                "Render %s\nBpp %d\nVerticalSync %s\nMode %s\n\n",
                                renderWord, bpp, verticalSync ? "On" : "Off",
                                fullScreen ? "FullScreen" : "Window") > 0;
    // Each call sits left of the && so that it runs even after an earlier step failed. The file is
    // therefore always closed, and written stays true only if every step succeeded.
    written = std::fflush(file) == 0 && written;
    // Filesystems that cannot sync (EINVAL) have still received the bytes.
    written = (::fsync(::fileno(file)) == 0 || errno == EINVAL) && written;
    written = std::fclose(file) == 0 && written;
    // A failed write and a failed rename both delete the temporary file, leaving the target as it
    // was.
    if (!written || std::rename(fresh.c_str(), target.c_str()) != 0) {
        std::remove(fresh.c_str());
    }
}

// Every path ends with render and bpp set, using the header's numbering (3 D3D, 1 Software).
// fullScreen may change in either direction.
void TConfig::DetectBestSettings(TConfigPlatform& platform) {
    // Load always sets fullScreen before calling, so this check matters only for direct calls: a
    // window needs a 16 or 32 bit desktop, and any other depth tries full screen instead.
    if (!fullScreen) {
        int32_t desktopBpp = platform.GetDesktopBpp();
        if (desktopBpp != 16 && desktopBpp != 32) {
            platform.ShowMessage("The current desktop color depth is incompatible to run in a "
                                 "window, only 16 and 32 bits colors are supported.",
                                 "Desktop color depth mismatch");
            fullScreen = true;
        }
    }

    const TConfigPlatform::Direct3DSupport d3d = platform.ProbeDirect3D();
    // The measurements are taken only when a rule needs them: the clock rate takes a second.
    if (fullScreen) {
        // Example: all four support flags on with 10 MB of video memory fails this rule (10 is not
        // over 12) and takes the next one, D3D at 16 bpp. A reading of -1 fails both D3D rules.
        // Because of the && order, memory is measured only after the flags hold.
        if (d3d.d3d32 && d3d.mode32 && platform.GetVideoMemoryMB() > 12) {
            render = 3;
            bpp = 32;
        } else if (d3d.d3d16 && d3d.mode16 && platform.GetVideoMemoryMB() > 7) {
            render = 3;
            bpp = 16;
        } else if (d3d.mode32 && platform.GetCpuMHz() > 2000) {
            render = 1;
            bpp = 32;
        } else if (d3d.mode16) {
            render = 1;
            bpp = 16;
        } else {
            // With neither a 640 x 480 mode at 32 bpp nor one at 16 bpp, the window rules below
            // decide instead.
            fullScreen = false;
        }
    }
    // These rules follow the desktop depth. A depth other than 16 or 32 ends in Software at 16
    // bpp.
    if (!fullScreen) {
        int32_t desktopBpp = platform.GetDesktopBpp();
        if (desktopBpp == 32) {
            if (d3d.d3d32 && platform.GetVideoMemoryMB() > 12) {
                render = 3;
                bpp = 32;
            } else if (platform.GetCpuMHz() > 2000) {
                render = 1;
                bpp = 32;
            } else {
                render = 1;
                bpp = 16;
            }
        } else if (desktopBpp == 16 && d3d.d3d16 && platform.GetVideoMemoryMB() > 7) {
            render = 3;
            bpp = 16;
        } else {
            render = 1;
            bpp = 16;
        }
    }
}
