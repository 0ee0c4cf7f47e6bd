/*
 * Feeds each of three objMaze readers seven inputs that none can use, and checks every pair. Each
 * run gets a fresh temporary folder and maze, and the single read call is timed and its rise in
 * peak memory measured. The application folder points at a temporary folder first, so any output a
 * failed import wrote would show up as entries there.
 */
#include "FileTestSupport.h"
#include "applicationFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// getrusage reports the highest resident set size the process has reached so far, in kilobytes on
// Linux; since it never falls, a difference across a call shows only how far that call raised the
// peak.
long peakMemoryKiB()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Adapts the three reader calls to one signature so the loop can treat them alike; name goes into
// the failure trace.
struct Reader {
    const char* name;
    std::function<bool(objMaze&, const std::string&)> read;
};

} // namespace

// What no reader can take, whatever its format: each fails at once, in
// bounded memory, and says why. The import then writes nothing.
TEST(UnreadableInputsTest, EveryReaderFailsPromptlyAndSaysWhy)
{
    struct Input {
        const char* what;
        std::function<std::string(const TempFolder&)> prepare; // names a ".txt" for the import
        // The exact text lastFailure must return after the read.
        const char* failure;
    };
    const Input inputs[] = {
        {"a named pipe without a writer", [](const TempFolder& f) {
             ::mkfifo(f.file("pipe.txt").c_str(), 0600);
             return f.file("pipe.txt");
         }, "it is not an ordinary file"},
        {"an endless device", [](const TempFolder& f) {
             fs::create_symlink("/dev/zero", f.file("zero.txt"));
             return f.file("zero.txt");
         }, "it is not an ordinary file"},
        {"a folder", [](const TempFolder& f) {
             fs::create_directories(f.file("folder.txt"));
             return f.file("folder.txt");
         }, "it is not an ordinary file"},
        {"a 16 GiB file without a line end", [](const TempFolder& f) {
             writeBytes(f.file("huge.txt"), "");
             // 16 << 30 is 17179869184 bytes; resizing an empty file leaves it all zero bytes, so
             // no line end appears anywhere.
             fs::resize_file(f.file("huge.txt"), std::uintmax_t{16} << 30);
             return f.file("huge.txt");
         }, "line 1 is longer than 65536 bytes"},
        {"a second line over the bound", [](const TempFolder& f) {
             // The second line holds 65537 characters, one over the 65536 bound.
             writeBytes(f.file("long.txt"), "3 4,1\r\n" + std::string(65537, 'W') + "\r\nWBBW\r\n");
             return f.file("long.txt");
         }, "line 2 is longer than 65536 bytes"},
        {"a large file whose lines end in line feeds alone", [](const TempFolder& f) {
             std::string rows;
             for (int i = 0; i < 300; ++i)
                 rows += std::string(255, '*') + "\n";
             writeBytes(f.file("lf.txt"), "255,300\n" + rows);
             return f.file("lf.txt");
         }, "line 1 is longer than 65536 bytes (its lines end in a line feed alone; each line must end in a carriage return)"},
        {"a read error", [](const TempFolder& f) {
             fs::create_symlink("/proc/self/mem", f.file("mem.txt"));
             return f.file("mem.txt");
         }, "Input/output error"},
    };
    const Reader readers[] = {
        {"maze text", [](objMaze& m, const std::string& file) { return m.readText(file); }},
        {"maze facts", [](objMaze& m, const std::string& file) { return m.readParsed(file, true); }},
        {"import", [](objMaze& m, const std::string& file) { return m.ImportTextFiles(file); }},
    };
    TempFolder app("app");
    setApplicationFolder(app.path());
    // 7 inputs by 3 readers give 21 runs.
    for (const auto& input : inputs) {
        for (const auto& reader : readers) {
            SCOPED_TRACE(std::string(input.what) + ", " + reader.name);
            // A fresh folder per run, so each reader meets a newly prepared input.
            TempFolder folder("input");
            const auto file = input.prepare(folder);
            objMaze m;
            const long memoryBefore = peakMemoryKiB();
            const auto start = std::chrono::steady_clock::now();
            // Starts true so EXPECT_FALSE passes only if the reader really returned false.
            bool read = true;
            {
                // The inner block limits the guard's lifetime to the read call alone.
                HangGuard guard;
                read = reader.read(m, file);
            }
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
            // 64 * 1024 KiB is 64 MiB, far below what holding a 16 GiB file would take.
            EXPECT_LT(peakMemoryKiB() - memoryBefore, 64 * 1024) << "KiB more at the peak";
            EXPECT_FALSE(read);
            EXPECT_EQ(m.lastFailure(), input.failure);
            EXPECT_TRUE(app.entries().empty());
        }
    }
    setApplicationFolder("");
}
