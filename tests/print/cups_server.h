// A CUPS server of the test's own: cupsd started on a configuration in a
// temporary folder (its socket, spool, state and logs there too), with raw
// queues on a file: device and the job files kept in the spool, so that a
// test reads each job's document as the server received it. The clients of
// the process reach it through CUPS_SERVER; nothing of the machine's own
// print system is used or changed.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace print_test {

class CupsServer {
  public:
    CupsServer() : dir_(QStringLiteral("/tmp/zavro-cups-XXXXXX")) {}
    ~CupsServer() { Stop(); }

    // Lines added to cupsd.conf at the next start.
    void SetExtraConfiguration(const QString& lines) {
        extra_ = lines;
        configured_ = false;
    }

    QString Socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }
    QString Log() const { return dir_.filePath(QStringLiteral("log/error_log")); }

    // Writes the configuration and starts cupsd; false with the reason when
    // it cannot run here.
    bool Start(QString* why) {
        if (!dir_.isValid()) return Fail(why, QStringLiteral("no temporary folder"));
        const QString cupsd = Program("cupsd");
        if (cupsd.isEmpty()) return Fail(why, QStringLiteral("cupsd is not installed"));
        if (!configured_ && !Configure(why)) return false;
        process_.setProgram(cupsd);
        process_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), Conf("cupsd.conf"),
                               QStringLiteral("-s"), Conf("cups-files.conf")});
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start();
        if (!process_.waitForStarted(5000)) return Fail(why, process_.errorString());
        // Up when its socket answers.
        const bool up = QTest::qWaitFor(
            [this] {
                return process_.state() == QProcess::Running &&
                       Tool("lpstat", {QStringLiteral("-r")}).contains("is running");
            },
            10000);
        if (!up) {
            const QString said = QString::fromLocal8Bit(process_.readAll());
            Stop();
            return Fail(why, QStringLiteral("cupsd did not start: ") + said);
        }
        return true;
    }

    void Stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Runs one of CUPS's command-line tools against this server; its output.
    QString Tool(const char* name, const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), Socket());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(Program(name), args);
        p.waitForFinished(15000);
        return QString::fromLocal8Bit(p.readAll());
    }

    // A raw queue writing to a file of the folder.
    QString AddRawQueue(const QString& name) const {
        return Tool("lpadmin", {QStringLiteral("-p"), name, QStringLiteral("-v"),
                                QStringLiteral("file://") + dir_.filePath(name + ".out"),
                                QStringLiteral("-E")});
    }

    // The document of a job as the server received it (empty when none).
    QByteArray JobDocument(int id) const {
        QFile f(dir_.filePath(QStringLiteral("spool/d%1-001").arg(id, 5, 10, QLatin1Char('0'))));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The jobs whose document the server received.
    int JobCount() const {
        return QDir(dir_.filePath(QStringLiteral("spool")))
            .entryList({QStringLiteral("d?????" "-001")}, QDir::Files)
            .size();
    }

  private:
    static bool Fail(QString* why, const QString& text) {
        if (why != nullptr) *why = text;
        return false;
    }
    static QString Program(const char* name) {
        return QStandardPaths::findExecutable(
            QString::fromLatin1(name), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                        QStringLiteral("/sbin"), QStringLiteral("/bin")});
    }
    QString Conf(const char* name) const {
        return dir_.filePath(QStringLiteral("root/") + QString::fromLatin1(name));
    }

    bool Configure(QString* why) {
        for (const char* sub : {"root", "spool", "spool/tmp", "cache", "state", "log"})
            QDir().mkpath(dir_.filePath(QString::fromLatin1(sub)));
        // As root the server runs its helpers as lp; as anyone else it runs
        // as that user, who must then also be its administrator.
        QString user = QStringLiteral("lp"), groupName = QStringLiteral("lp"),
                system = QStringLiteral("root");
        if (::geteuid() != 0) {
            const passwd* pw = ::getpwuid(::geteuid());
            const struct group* gr = ::getgrgid(::getegid());
            if (pw == nullptr || gr == nullptr) return Fail(why, QStringLiteral("no user name"));
            user = QString::fromLocal8Bit(pw->pw_name);
            groupName = system = QString::fromLocal8Bit(gr->gr_name);
        }
        const QString d = dir_.path();
        const QString files = QStringLiteral(
                                  "FileDevice Yes\nUser %1\nGroup %2\nSystemGroup %3\n"
                                  "ServerRoot %4/root\nRequestRoot %4/spool\nTempDir %4/spool/tmp\n"
                                  "CacheDir %4/cache\nStateDir %4/state\nPrintcap %4/printcap\n"
                                  "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                  "AccessLog %4/log/access_log\nErrorLog %4/log/error_log\n"
                                  "PageLog %4/log/page_log\n")
                                  .arg(user, groupName, system, d);
        // Only the socket; the job files stay in the spool to be read.
        const QString conf = QStringLiteral("LogLevel info\nListen %1/cups.sock\nBrowsing Off\n"
                                            "WebInterface No\nDefaultAuthType None\n"
                                            "PreserveJobFiles Yes\nDirtyCleanInterval 0\n"
                                            "<Policy default>\n<Limit All>\nOrder deny,allow\n"
                                            "</Limit>\n</Policy>\n")
                                 .arg(d) +
                             extra_;
        for (const auto& [name, text] : {std::pair{"cups-files.conf", files}, std::pair{"cupsd.conf", conf}}) {
            QFile f(Conf(name));
            if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
                return Fail(why, QStringLiteral("cannot write ") + f.fileName());
        }
        configured_ = true;
        return true;
    }

    QTemporaryDir dir_;
    QProcess process_;
    bool configured_ = false;
    QString extra_;
};

} // namespace print_test
