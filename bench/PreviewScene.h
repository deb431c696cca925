#pragma once
// What the preview benchmarks draw: unit-sized graphics in an archive, named by images strings.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "archives/Grp.h"
#include "archives/Mpq.h"
#include "strings/Tbl.h"
#include "util/Ui.h"

namespace ostrel::bench {

constexpr int Graphics = 40;

// Messages would be printed on every run.
class QuietUi : public HeadlessUi {
public:
    Button Message(MessageType, const std::string&, Buttons, Button safeDefault) override { return safeDefault; }
};

// A unit-sized graphic: a 60 x 50 frame in a 96 x 96 box, varied pixels in runs.
inline Bytes UnitGraphic(int n) {
    GrpFrame frame{18, 14, 60, 50, Bytes(3000), Bytes(3000)};
    for (size_t i = 0; i < frame.Pixels.size(); ++i) {
        frame.Opaque[i] = (i / 7 + static_cast<size_t>(n)) % 5 != 0;
        frame.Pixels[i] = frame.Opaque[i] ? static_cast<uint8_t>(16 + (i / 3 + static_cast<size_t>(n)) % 200) : 0;
    }
    return EncodeGrp(96, 96, {frame});
}

// A temporary archive of Graphics graphics, removed with the object; Strings() is the images
// string table that names them (string n for graphic n).
struct GraphicsArchive {
    GraphicsArchive() {
        MpqWriter writer(path, MpqWriteMode::Create);
        for (int n = 1; n <= Graphics; ++n) {
            names.push_back("bench\\g" + std::to_string(n) + ".grp");
            writer.AddFromMemory("unit\\" + names.back(), UnitGraphic(n), AddCompressed);
        }
        writer.Close();
    }
    ~GraphicsArchive() { std::filesystem::remove(path); }
    Bytes Strings() const { return MakeTbl(names); }

    std::string path = (std::filesystem::temp_directory_path() /
                        ("ostrel-previews-bench-" + std::to_string(getpid()) + ".mpq")).string();
    Lines names;
};

}  // namespace ostrel::bench
