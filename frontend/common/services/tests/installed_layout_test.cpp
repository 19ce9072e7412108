// "cmake --install" into a fresh prefix: the four programs side by side in a
// folder of their own, relative links to them in bin/, the desktop entry.
// Then the front end's services, started through a link in bin/, take the
// real program folder as theirs: they find our programs there and run
// gridfence; where that folder is not writable the exchange files go to the
// per-user folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>

#include "frontend/common/services/testing/test_application.hpp"

namespace {

const QStringList kPrograms = {QStringLiteral("KestroEngine"), QStringLiteral("pairstat"),
                               QStringLiteral("gridfence"), QStringLiteral("KestroInterface")};
const QString kProbe = QStringLiteral("installed_programs_probe");

// Readable by everybody, as an installed tree is.
void openToAll(const QString& folder, bool writable = false) {
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther |
                                      (writable ? QFile::WriteGroup | QFile::WriteOther : QFile::Permissions()));
}

// What a symbolic link holds, as written.
QString linkText(const QString& link) {
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), target, sizeof target);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(target, static_cast<int>(length)));
}

class InstalledLayout : public ::testing::Test {
protected:
    void SetUp() override {
        kestro::frontend::testing::testApplication();
        ASSERT_TRUE(root.isValid());
        openToAll(root.path());
        prefix = root.filePath(QStringLiteral("prefix with blank"));
        programs = prefix + QStringLiteral("/libexec/kestro");
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        // Named by its component, the install lists what it wrote in a file of
        // that name, so the build's own "install_manifest.txt" stays as it was.
        install.start(QStringLiteral(KESTRO_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(KESTRO_BUILD_DIR), QStringLiteral("--prefix"), prefix,
                       QStringLiteral("--component"), QStringLiteral("Unspecified")});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    }
    // A folder left read-only would stop the temporary folder's removal.
    void TearDown() override {
        if (QFileInfo::exists(programs)) openToAll(programs, true);
    }

    // The probe placed among the installed programs and linked from bin/ as they are.
    void placeProbe() {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KESTRO_BIN_DIR "/") + kProbe, programs + "/" + kProbe));
        ASSERT_TRUE(QFile::link(QStringLiteral("../libexec/kestro/") + kProbe, prefix + "/bin/" + kProbe));
    }
    // Runs the probe through its link, with a home of its own; `asUser`, when
    // given, are setpriv's options to run it as another user. Its lines as
    // key and value.
    std::map<QString, QString> runProbe(const QStringList& asUser = {}) {
        const QString home = root.filePath(QStringLiteral("home"));
        QDir().mkpath(home + QStringLiteral("/data"));
        openToAll(home, true);
        openToAll(home + QStringLiteral("/data"), true);
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        probe.setProcessEnvironment(environment);
        probe.setWorkingDirectory(home);
        const QString link = prefix + "/bin/" + kProbe;
        if (asUser.isEmpty()) probe.start(link, {});
        else probe.start(QStringLiteral("setpriv"), asUser + QStringList{link});
        EXPECT_TRUE(probe.waitForFinished(60000));
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        std::map<QString, QString> lines;
        for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            lines[line.section('=', 0, 0)] = line.section('=', 1);
        return lines;
    }
    void expectProgramsFound(const std::map<QString, QString>& probe) {
        const QString real = QFileInfo(programs).canonicalFilePath();
        EXPECT_EQ(probe.at("programs"), real);
        EXPECT_EQ(probe.at("KestroEngine.exe"), real + "/KestroEngine");
        EXPECT_EQ(probe.at("pairstat.exe"), real + "/pairstat");
        EXPECT_EQ(probe.at("gridfence.exe"), real + "/gridfence");
        EXPECT_EQ(probe.at("convert"), real + "/convert");
        // gridfence from there wrote the 3 x 3 nodes of the square.
        EXPECT_EQ(probe.at("gridfence"), QStringLiteral("ended"));
        EXPECT_EQ(probe.at("grid lines"), QStringLiteral("9"));
    }

    QTemporaryDir root;
    QString prefix;
    QString programs;
};

TEST_F(InstalledLayout, ProgramsInTheirOwnFolderLinkedFromBin) {
    for (const QString& program : kPrograms) {
        const QFileInfo installed(programs + "/" + program);
        EXPECT_TRUE(installed.isFile() && !installed.isSymLink() && installed.isExecutable()) << program.toStdString();
        const QFileInfo link(prefix + "/bin/" + program);
        ASSERT_TRUE(link.isSymLink()) << program.toStdString();
        EXPECT_EQ(QFile::symLinkTarget(link.filePath()), installed.canonicalFilePath());
        // Relative, so the tree may be moved or packaged.
        EXPECT_EQ(linkText(link.filePath()), QStringLiteral("../libexec/kestro/") + program);
    }
    QFile desktop(prefix + QStringLiteral("/share/applications/kestro-interface.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    EXPECT_TRUE(desktop.readAll().contains("\nExec=KestroInterface\n"));
}

TEST_F(InstalledLayout, TheFrontEndsServicesFindTheProgramsInTheRealFolder) {
    placeProbe();
    const std::map<QString, QString> probe = runProbe();
    expectProgramsFound(probe);
    // A folder it may write to keeps the exchange files too.
    if (QFileInfo(programs).isWritable()) {
        EXPECT_EQ(probe.at("work"), probe.at("programs"));
    }
}

TEST_F(InstalledLayout, AFolderNotWritableSendsTheExchangeFilesToThePerUserFolder) {
    placeProbe();
    QStringList asUser;
    if (::geteuid() == 0) {
        // The superuser may write anywhere: the probe runs as nobody instead.
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            GTEST_SKIP() << "running as root without setpriv";
        asUser = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
    }
    openToAll(programs);
    QFile::setPermissions(programs, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther);
    const std::map<QString, QString> probe = runProbe(asUser);
    expectProgramsFound(probe);
    EXPECT_EQ(probe.at("work"), root.filePath(QStringLiteral("home/data/Kestro/KestroInterface")));
    EXPECT_FALSE(QFile::exists(programs + QStringLiteral("/grid.txt")));
}

}  // namespace
