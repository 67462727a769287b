#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

namespace rovan {

// Tells of entries created, written, renamed or removed in a few folders, by
// this program or any other (the kernel's inotify). The folders themselves
// are not followed through links.
class FolderWatch : public QObject
{
    Q_OBJECT
public:
    explicit FolderWatch(QObject *parent = nullptr);
    ~FolderWatch() override;
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // Watches exactly these folders (each with a trailing "/"). A folder that
    // cannot be watched now (missing) is tried again at the next call.
    void setFolders(const QStringList &folders);
    QStringList folders() const { return m_folders.values(); }

signals:
    // Names of the entries that changed in a watched folder, each at most once
    // per notice. An empty name: the folder itself was removed or moved, or
    // notices were lost; everything in it may have changed.
    void changed(const QString &folder, const QStringList &names);

private:
    void readEvents();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QString> m_folders; // watch descriptor -> folder
};

} // namespace rovan
