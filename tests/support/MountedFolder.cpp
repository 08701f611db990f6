/*
 * Sets up a MountedFolder by running the system's tools through Run, which records the first
 * failure as the skip reason. Tmpfs mounts a tmpfs of the given size at the temporary mount point.
 * Exfat makes an image file of that size, formats it, attaches it to a loop device and mounts the
 * device through FUSE. The destructor undoes these steps in reverse order. Off Linux, only the
 * skip reason is set.
 */
#include "support/MountedFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

std::unique_ptr<MountedFolder> MountedFolder::Tmpfs(qint64 bytes) {
    std::unique_ptr<MountedFolder> folder(new MountedFolder);
#ifdef Q_OS_LINUX
    // The size option is given in bytes: 1048576, for example, gives size=1048576. The folder
    // counts as mounted only if mount exits with status 0.
    folder->m_mounted = folder->Run(QStringLiteral("mount"),
                                    {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                     QStringLiteral("-o"), QStringLiteral("size=%1").arg(bytes),
                                     QStringLiteral("tmpfs"), folder->m_mountPoint.path()});
#else
    Q_UNUSED(bytes);
    folder->m_skipReason = QStringLiteral("tmpfs is mounted on Linux only");
#endif
    return folder;
}

// FUSE's exFAT reads a block device, so the image is attached to a loop device first.
std::unique_ptr<MountedFolder> MountedFolder::Exfat(qint64 bytes) {
    std::unique_ptr<MountedFolder> folder(new MountedFolder);
#ifdef Q_OS_LINUX
    const QString image = folder->m_imageFolder.filePath(QStringLiteral("exfat.img"));
    QFile file(image);
    // resize sets the image to exactly the requested length before mkfs.exfat formats it.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes)) {
        folder->m_skipReason = QStringLiteral("cannot make the exFAT image");
        return folder;
    }
    file.close();
    QString loop;
    // If a tool fails, m_mounted stays false, so Path() is empty and the reason Run recorded is
    // what the test skips with.
    if (!folder->Run(QStringLiteral("mkfs.exfat"), {image}) ||
        !folder->Run(QStringLiteral("losetup"),
                     {QStringLiteral("-f"), QStringLiteral("--show"), image}, &loop))
        return folder;
    // losetup --show prints the device name followed by a newline.
    folder->m_loopDevice = loop.trimmed();
    // umask=0 makes the files writable by every user, not only by the one who mounted them.
    folder->m_mounted = folder->Run(QStringLiteral("mount.exfat-fuse"),
                                    {QStringLiteral("-o"), QStringLiteral("umask=0"),
                                     folder->m_loopDevice, folder->m_mountPoint.path()});
#else
    Q_UNUSED(bytes);
    folder->m_skipReason = QStringLiteral("exFAT images are mounted on Linux only");
#endif
    return folder;
}

MountedFolder::~MountedFolder() {
    if (m_mounted) {
        // The folder may still be a process's current directory until the test leaves it.
        QDir::setCurrent(QDir::tempPath());
        Run(QStringLiteral("umount"), {m_mountPoint.path()});
    }
    // Detached after the unmount and also when losetup worked but the mount failed.
    if (!m_loopDevice.isEmpty())
        Run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_loopDevice});
}

// True when the program ran and ended with status 0; otherwise the skip reason says what failed.
bool MountedFolder::Run(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    process.start(program, arguments);
    // Failing to start, taking more than 60 seconds, crashing or a nonzero exit code all count as
    // failure.
    if (!process.waitForStarted() || !process.waitForFinished(60000) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_skipReason = QStringLiteral("%1 failed on this machine (%2): %3")
                           .arg(program, process.errorString(),
                                QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return true;
}
