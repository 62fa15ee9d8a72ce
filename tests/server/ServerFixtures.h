#pragma once
// Servers as real processes on loopback (a free port picked by the server itself), and a
// throwaway PostgreSQL cluster for them, made in a temporary folder and run as an unprivileged user.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace glacier::test {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// A fresh temporary folder, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// One server process (score or room server) on a free port; SIGTERM on Stop (or destruction),
/// which must end it cleanly.
class ServerProcess {
public:
    ServerProcess(const std::string& binary, const std::vector<std::string>& args, const std::string& logPath)
        : log_(logPath) {
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<std::string> all = {binary, "--port", "0"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            std::freopen(logPath.c_str(), "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // The server prints the address it took once it listens.
        const std::regex serving("serving ([a-z]+)://([0-9.]+):([0-9]+)");
        for (int i = 0; i < 400; ++i) {
            std::smatch m;
            const std::string text = ReadFile(log_);
            if (std::regex_search(text, m, serving)) {
                scheme = m[1];
                host = m[2];
                port = std::stoi(m[3]);
                return;
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                ADD_FAILURE() << "the server did not start:\n" << text;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the server did not say where it listens:\n" << ReadFile(log_);
    }
    ~ServerProcess() { Stop(); }

    /// SIGTERM, then the exit code (0 is a clean stop); -1 when it had to be killed.
    int Stop() {
        if (pid_ <= 0) return exitCode_;
        ::kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 500; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return exitCode_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return exitCode_ = -1;
    }
    /// Ends it at once with `sig` (SIGKILL: no goodbye to anyone) and reaps it.
    void Kill(int sig) {
        if (pid_ <= 0) return;
        ::kill(pid_, sig);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    bool started() const { return port > 0; }
    std::string Log() const { return ReadFile(log_); }
    std::string base() const { return scheme + "://" + host + ":" + std::to_string(port); }

    std::string scheme, host;
    int port = 0;

private:
    std::string log_;
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

#ifdef GLACIER_SCORE_SERVER
/// One glacier-score-server process.
class ScoreServerProcess : public ServerProcess {
public:
    ScoreServerProcess(const std::vector<std::string>& args, const std::string& logPath)
        : ServerProcess(GLACIER_SCORE_SERVER, args, logPath) {}
};
#endif

#ifdef GLACIER_ROOM_SERVER
/// One glacier-room-server process.
class RoomServerProcess : public ServerProcess {
public:
    RoomServerProcess(const std::vector<std::string>& args, const std::string& logPath)
        : ServerProcess(GLACIER_ROOM_SERVER, args, logPath) {}
};
#endif

/// A PostgreSQL cluster of its own on loopback. As root it runs as the system user "glacier-pg"
/// (made when missing), since PostgreSQL refuses to run as root.
class PostgresCluster {
public:
    PostgresCluster() : folder_("glacier-pg") {
        const std::string bin = FindBin();
        if (bin.empty()) {
            error = "no PostgreSQL server programs under /usr/lib/postgresql";
            return;
        }
        std::string as;
        if (::geteuid() == 0) {
            if (std::system("id -u glacier-pg >/dev/null 2>&1 || useradd --system --no-create-home "
                            "--shell /usr/sbin/nologin glacier-pg") != 0) {
                error = "cannot make the user glacier-pg";
                return;
            }
            std::system(("chown glacier-pg " + ShellQuote(folder_.path())).c_str());
            as = "runuser -u glacier-pg -- ";
        }
        data_ = folder_.path() + "/data";
        const std::string log = folder_.path() + "/initdb.log";
        if (Sh(as + ShellQuote(bin + "/initdb") + " -D " + ShellQuote(data_) +
               " -U glacier -A trust -E UTF8 --locale=C >" + ShellQuote(log) + " 2>&1") != 0) {
            error = "initdb failed:\n" + ReadFile(log);
            return;
        }
        // A free port can be taken by someone else before the cluster binds it: try a few.
        for (int attempt = 0; attempt < 5 && port == 0; ++attempt) {
            const int p = FreePort();
            const std::string opts = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(p) +
                                     " -c unix_socket_directories=" + folder_.path() +
                                     " -c fsync=off -c max_connections=200";
            if (Sh(as + ShellQuote(bin + "/pg_ctl") + " -D " + ShellQuote(data_) + " -l " +
                   ShellQuote(folder_.path() + "/server.log") + " -o " + ShellQuote(opts) + " -w start >/dev/null") == 0)
                port = p;
        }
        if (port == 0) {
            error = "PostgreSQL did not start:\n" + ReadFile(folder_.path() + "/server.log");
            return;
        }
        stop_ = as + ShellQuote(bin + "/pg_ctl") + " -D " + ShellQuote(data_) + " -m fast -w stop >/dev/null";
    }
    ~PostgresCluster() {
        if (!stop_.empty()) Sh(stop_);
    }

    /// A new, empty database; its URL.
    std::string NewDatabase() {
        const std::string name = "scores" + std::to_string(++databases_);
        Sh("psql -q -h 127.0.0.1 -p " + std::to_string(port) + " -U glacier -d postgres -c " +
           ShellQuote("CREATE DATABASE " + name) + " >/dev/null");
        return "postgresql://glacier@127.0.0.1:" + std::to_string(port) + "/" + name;
    }

    int port = 0;
    std::string error;

private:
    static int Sh(const std::string& cmd) { return std::system(cmd.c_str()); }
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(fd);
        return port;
    }
    static std::string FindBin() {
        std::string best;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
            if (std::filesystem::exists(e.path() / "bin/initdb") && e.path().string() > best) best = e.path().string();
        return best.empty() ? best : best + "/bin";
    }

    TempFolder folder_;
    std::string data_, stop_;
    int databases_ = 0;
};

}  // namespace glacier::test
