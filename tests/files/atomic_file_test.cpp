#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "files/temporary_name.h"
#include "support/golden.h"
#include "support/immutable_file.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::scratchFolder;

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> hiddenEntries(const std::string& folder) {
    std::vector<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".")) hidden.push_back(entry.path());
    return hidden;
}

// No UTF-8 sequence is cut: every lead byte is followed by its continuation bytes.
bool wholeUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if ((lead & 0xC0) == 0x80 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

TEST(TemporaryNameTest, HiddenUniqueRecognisableAndNoLongerThanTheTarget) {
    const std::string longest = std::string(242, 'b') + "_sommaire.txt";  // 255 bytes
    for (const std::string& name :
         {std::string("_dep.txt"), std::string("a_dep.txt"), std::string("essai_sommaire.txt"),
          longest, std::string("r\xC3\xA9sultat_acc.txt"), std::string("\xC3\xA9t\xC3\xA9_dep.txt"),
          std::string(".cach\xC3\xA9_vit.txt")}) {
        const std::string temporary = temporaryFileName(name);
        EXPECT_TRUE(temporary.starts_with(".")) << temporary;
        EXPECT_LE(temporary.size(), name.size()) << name;
        EXPECT_NE(temporary, name);
        EXPECT_NE(temporaryFileName(name), temporary);
        EXPECT_TRUE(wholeUtf8(temporary)) << temporary;
        EXPECT_TRUE(isTemporaryFileName(temporary, name)) << temporary;
        EXPECT_FALSE(isTemporaryFileName(name, name));
    }
    // Targets of one base whose names begin alike and are as long do not share temporaries.
    EXPECT_FALSE(isTemporaryFileName(temporaryFileName("essai_dep.txt"), "essai_vit.txt"));
    EXPECT_FALSE(isTemporaryFileName(".essai", "essai_dep.txt"));
}

TEST(AtomicFileTest, ABaseNameAsLongAsTheSystemAllowsIsWritten) {
    const std::string folder = scratchFolder("atomic-long");
    const std::string target = folder + "/" + std::string(242, 'b') + "_sommaire.txt";
    AtomicFile file(target);
    file.stream() << "contenu";
    file.finish();
    file.publish();
    EXPECT_EQ(readBytes(target), "contenu");
    EXPECT_TRUE(hiddenEntries(folder).empty());
}

// Four older files; four new ones finished; one target that cannot be replaced when they are
// published. Whatever the way of renaming, every target keeps its older file and no temporary
// is left behind.
TEST(AtomicFileTest, FilesPublishedTogetherAreAllReplacedOrNoneIs) {
    enum class Obstacle { None, Folder, Immutable };
    for (const RenameMethod method : {RenameMethod::Exchange, RenameMethod::MoveAside}) {
        for (const Obstacle obstacle : {Obstacle::None, Obstacle::Folder, Obstacle::Immutable}) {
            const std::string folder = scratchFolder("atomic-group");
            std::vector<std::string> targets;
            for (const char* name : {"r_dep.txt", "r_vit.txt", "r_acc.txt", "r_sommaire.txt"}) {
                targets.push_back(folder + "/" + name);
                writeText(targets.back(), std::string("ancien ") + name);
            }
            std::vector<std::unique_ptr<AtomicFile>> files;
            std::vector<AtomicFile*> all;
            for (const std::string& target : targets) {
                files.push_back(std::make_unique<AtomicFile>(target));
                files.back()->stream() << "nouveau";
                files.back()->finish();
                all.push_back(files.back().get());
            }
            std::unique_ptr<testing::ImmutableFile> immutable;
            if (obstacle == Obstacle::Folder) {
                fs::remove(targets[2]);
                fs::create_directories(targets[2] + "/contenu");
            }
            if (obstacle == Obstacle::Immutable) {
                immutable = std::make_unique<testing::ImmutableFile>(targets[2]);
                if (!immutable->applied()) continue;  // needs root and a file system with flags
            }
            const auto context = ::testing::Message()
                                 << "method " << int(method) << ", obstacle " << int(obstacle);
            if (obstacle == Obstacle::None) {
                publishTogether(all, method);
                for (const std::string& target : targets) EXPECT_EQ(readBytes(target), "nouveau");
            } else {
                try {
                    publishTogether(all, method);
                    ADD_FAILURE() << context << ": the publication should have failed";
                } catch (const FileWriteError& error) {
                    EXPECT_EQ(error.path(), targets[2]) << context;
                    EXPECT_STREQ(error.diskState().c_str(), kNothingReplaced) << context;
                }
                for (int i : {0, 1, 3})
                    EXPECT_EQ(readBytes(targets[i]),
                              "ancien " + fs::path(targets[i]).filename().string())
                        << context;
            }
            files.clear();
            immutable.reset();
            EXPECT_EQ(hiddenEntries(folder), std::vector<std::string>()) << context;
        }
    }
}

// What an earlier run left when it was killed outright is removed by the next writer of the same
// target; a temporary that a live writer holds is not, nor is anything else.
TEST(AtomicFileTest, StaleTemporariesOfTheTargetAreRemoved) {
    const std::string folder = scratchFolder("atomic-stale");
    const std::string target = folder + "/r_dep.txt";
    const std::string stale = folder + "/" + temporaryFileName("r_dep.txt");
    const std::string held = folder + "/" + temporaryFileName("r_dep.txt");
    const std::string earlier = folder + "/.r_dep.txt.0123456789abcdef.tmp";  // older versions
    const std::string otherTarget = folder + "/" + temporaryFileName("r_vit.txt");
    for (const std::string& path : {stale, held, earlier, otherTarget, folder + "/.r_dep.txt.bak"})
        writeText(path, "reste");
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    AtomicFile file(target);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(otherTarget));
    EXPECT_TRUE(fs::exists(folder + "/.r_dep.txt.bak"));
    ::close(holder);
}

// Files created together clear the stale temporaries of every one of their targets, in each of
// their folders, and of nothing else.
TEST(AtomicFileTest, FilesCreatedTogetherRemoveTheStaleTemporariesOfEachTarget) {
    const std::string folder = scratchFolder("atomic-stale-together");
    fs::create_directories(folder + "/sub");
    const std::vector<std::string> targets = {folder + "/r_dep.txt", folder + "/r_vit.txt",
                                              folder + "/sub/r_cas.toml"};
    const std::vector<std::string> stale = {folder + "/" + temporaryFileName("r_dep.txt"),
                                            folder + "/" + temporaryFileName("r_vit.txt"),
                                            folder + "/.r_vit.txt.0123456789abcdef.tmp",
                                            folder + "/sub/" + temporaryFileName("r_cas.toml")};
    const std::vector<std::string> kept = {folder + "/" + temporaryFileName("r_acc.txt"),
                                           folder + "/sub/" + temporaryFileName("r_dep.txt")};
    for (const auto* paths : {&stale, &kept})
        for (const std::string& path : *paths) writeText(path, "reste");

    const auto files = AtomicFile::createAll(targets);
    ASSERT_EQ(files.size(), targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(files[i]->target(), targets[i]);
    for (const std::string& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
    for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

// Large older files are removed side by side once the new ones are in place: every target holds
// its new file and nothing is left behind, small and large alike.
TEST(AtomicFileTest, LargeOlderFilesAreRemovedOnceReplaced) {
    const std::string folder = scratchFolder("atomic-large-older");
    const std::vector<std::string> targets = {folder + "/a.txt", folder + "/b.txt",
                                              folder + "/c.txt", folder + "/petit.txt"};
    for (std::size_t i = 0; i < targets.size(); ++i)
        writeText(targets[i], std::string(i < 3 ? 600 * 1024 : 10, 'o'));
    const auto files = AtomicFile::createAll(targets);
    std::vector<AtomicFile*> all;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        files[i]->stream() << "nouveau " << i;
        files[i]->finish();
        all.push_back(files[i].get());
    }
    publishTogether(all);
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(readBytes(targets[i]), "nouveau " + std::to_string(i));
    EXPECT_THAT(hiddenEntries(folder), ::testing::IsEmpty());
}

// A run interrupted while it writes removes its temporaries and dies of the signal.
TEST(AtomicFileDeathTest, InterruptingSignalsRemoveTheTemporaries) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string folder = scratchFolder("atomic-signal");
        EXPECT_EXIT(
            {
                AtomicFile first(folder + "/r_dep.txt");
                AtomicFile second(folder + "/r_vit.txt");
                first.stream() << "en cours";
                std::raise(signal);
            },
            ::testing::KilledBySignal(signal), "");
        EXPECT_TRUE(fs::is_empty(folder)) << signal;
    }
}

}  // namespace
}  // namespace kinevar
