// Whether a directory search finds an ordinary file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "frontend/common/services/file_exists.hpp"
#include "frontend/common/services/testing/test_application.hpp"

using namespace kestro::frontend;

namespace {

// Each case runs by bare name from inside the folder and again by full path, and both must give
// the same answer.
TEST(FileExists, OnlyOrdinaryVisibleFilesCount) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    ASSERT_TRUE(dir.mkdir(QStringLiteral("variogram_dir")));
    for (const char* name : {"variogram", ".hidden", "data[1].txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* name;
        bool exists;
    };
    // "data?1?.txt" finds "data[1].txt" because each "?" takes one bracket. "variogram?" finds
    // nothing, since "?" needs exactly one character.
    const Case cases[] = {
        {"variogram", true},       {"variogram_dir", false}, {".hidden", false},   {"missing", false},
        {"vario*", true},          {"variogra?", true},      {"*.txt", true},      {"*dir", false},
        {".hid*", false},          {"data[1].txt", true},    {"data?1?.txt", true}, {"", false},
        {"variogram?", false},
    };
    // The current directory belongs to the whole process, so it is put back before the temporary
    // folder goes.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(fileExists(name), c.exists) << c.name << " relative";
        // An empty name joined to the folder would name the folder itself, which is another case.
        if (!name.isEmpty()) {
            EXPECT_EQ(fileExists(dir.filePath(name)), c.exists) << c.name << " with its folder";
        }
    }
    QDir::setCurrent(previous);
}

}  // namespace
