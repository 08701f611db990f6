#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A folder on a file system of its own, mounted for one test and unmounted when it goes: a small
// tmpfs, whose disk fills up, or an exFAT image through FUSE, whose names ignore case as on a USB
// stick. Mounting needs root and the machine's tools (mount, losetup, mkfs.exfat and
// mount.exfat-fuse); where they are missing, Path() is empty and SkipReason() says why, so that
// the test skips saying so.
class MountedFolder {
public:
    static std::unique_ptr<MountedFolder> Tmpfs(qint64 bytes);
    static std::unique_ptr<MountedFolder> Exfat(qint64 bytes);
    ~MountedFolder();
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;

    QString Path() const { return m_mounted ? m_mountPoint.path() : QString(); }
    QString SkipReason() const { return m_skipReason; }

private:
    MountedFolder() = default;
    bool Run(const QString& program, const QStringList& arguments, QString* output = nullptr);

    QTemporaryDir m_mountPoint;
    QTemporaryDir m_imageFolder;
    QString m_loopDevice;
    bool m_mounted = false;
    QString m_skipReason;
};
