/*
 * Checks how a GitHub account is established, from a stored token or from the gh client, and how a
 * private repository is created with a token. A fake HTTP server plays GitHub: a test scripts its
 * answers, calls the engine and then looks at the result and at the requests that arrived. The
 * answers are used up in order, so a script must match the number of requests the calls make. The
 * gh client is replaced by a fake with chosen output and exit statuses.
 */
#include "engine/projects/GitHubAuth.h"
#include "support/GitHubFixture.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

class GitHubAuth : public GitHubFixture {
protected:
    // A `curl` in front of the real one that records its arguments, one a line, and what it
    // read on its standard input.
    void wrapCurl()
    {
        // Standard input can be read just once, so it is kept in a variable, recorded and then fed
        // to the real curl. The shell's $(cat) drops line feeds at the end and printf puts one
        // back, so the record ends in one line feed whether or not the engine sent any. Both
        // records are appended to, so they gather all runs of a test.
        addTool("curl",
                QStringLiteral(R"sh(printf '%s\n' "$@" >> '%1/curl-args'
input=$(cat)
printf '%s\n' "$input" >> '%1/curl-input'
printf '%s\n' "$input" | /usr/bin/curl "$@")sh")
                    .arg(toolsDir()));
    }

    // An address on this machine where nothing listens.
    static QString deadAddress()
    {
        QTcpServer probe;
        // Port 0 lets the system choose a free port; once the probe is closed, a connection to it
        // is refused.
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

    // The account that user() describes when it is called without arguments.
    const GitHubAccount octocat {"octocat", "583231"};
};

TEST_F(GitHubAuth, TheTokenTravelsOnCurlsStandardInputOnly)
{
    wrapCurl();
    server.script({user()});
    EXPECT_EQ(offMain([] { return Engine::validateGitHubToken("ghp_s3cretToken"); }), octocat);

    ASSERT_EQ(server.requests().size(), 1);
    const FakeHttpServer::Request& request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/user");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer ghp_s3cretToken");
    EXPECT_EQ(request.headers.value("accept"), "application/vnd.github+json");
    // With "-H @-" curl reads headers from its standard input. The token therefore stays out of
    // the argument list, which other processes on the machine can read. The last line feed would
    // give an empty part, which is skipped.
    EXPECT_EQ(readText(toolsDir() + "/curl-args").split('\n', Qt::SkipEmptyParts),
              QStringList({"-s", "--max-time", "15", "-H", "@-", "-H", "Accept: application/vnd.github+json",
                           server.url() + "/user"}));
    EXPECT_EQ(readText(toolsDir() + "/curl-input"), "Authorization: Bearer ghp_s3cretToken\n");
}

// Only a string login and a whole-number id make an account; anything else GitHub (or
// something in between) may answer does not.
TEST_F(GitHubAuth, ValidationNeedsAStringLoginAndAWholeNumberID)
{
    struct Case {
        FakeHttpServer::Answer answer;
        std::optional<GitHubAccount> account;
    };
    // The id 0 is valid and must not be mistaken for a missing one. The same digits in quotes are
    // a string and are refused, as are a fraction, a negative number and an account wrapped in an
    // array.
    const Case cases[] = {
        {user(), octocat},
        {user("Mona-Lisa", "0"), GitHubAccount {"Mona-Lisa", "0"}},
        {rejected(), std::nullopt},
        {FakeHttpServer::Answer::with(200, R"({"login": "octocat"})"), std::nullopt},
        {user("octocat", "\"583231\""), std::nullopt},
        {user("octocat", "1.5"), std::nullopt},
        {user("octocat", "-3"), std::nullopt},
        {FakeHttpServer::Answer::with(200, R"({"login": 7, "id": 7})"), std::nullopt},
        {FakeHttpServer::Answer::with(200, R"([{"login": "octocat", "id": 1}])"), std::nullopt},
        {FakeHttpServer::Answer::with(502, "<html>Bad gateway</html>"), std::nullopt},
    };
    for (const Case& c : cases) {
        server.script({c.answer});
        EXPECT_EQ(offMain([] { return Engine::validateGitHubToken("token"); }), c.account) << c.answer.body.data();
    }
}

TEST_F(GitHubAuth, NoAnswerOrAnUnsendableTokenIsNoAccountAndNothingIsSent)
{
    ServiceAddresses::setGitHubAPIForTesting(deadAddress());
    EXPECT_EQ(offMain([] { return Engine::validateGitHubToken("token"); }), std::nullopt);

    ServiceAddresses::setGitHubAPIForTesting(server.url());
    // The server would now accept whatever it is sent, so an empty result can come only from the
    // engine's own refusal.
    server.setFallback(user());
    // A line feed in the token would end the Authorization line on curl's standard input and turn
    // "X-Injected: 1" into a second header.
    for (const char* token : {"", "two words", "line\nX-Injected: 1", "tab\there", "caf\u00e9"})
        EXPECT_EQ(offMain([&] { return Engine::validateGitHubToken(QString::fromUtf8(token)); }), std::nullopt)
            << token;
    EXPECT_TRUE(server.requests().isEmpty());
}

// The `gh` client's answers count only from runs that ended well, and only as a login GitHub
// could have given and an id of digits: an error text never becomes an author or an address.
TEST_F(GitHubAuth, TheGhAccountNeedsCleanRunsAndWellFormedAnswers)
{
    struct Case {
        const char* login;
        const char* id;
        int loginStatus;
        int idStatus;
        bool accepted;
    };
    // 39 characters is the longest login accepted; the loop further down tries this one and one
    // character more.
    const QString longest(39, QLatin1Char('a'));
    const QString tooLong(40, QLatin1Char('a'));
    // White space around an answer is trimmed before it is judged. "hubber" and "42" are good
    // answers in themselves, yet a status of 1 from either run makes them worthless.
    const Case cases[] = {
        {"hubber\n", "42\n", 0, 0, true},
        {"  mona-lisa-99  \n", " 7 ", 0, 0, true},
        {"hubber", "42", 1, 0, false},
        {"hubber", "42", 0, 1, false},
        {"error: HTTP 401: Bad credentials (https://api.github.com/user)", "42", 0, 0, false},
        {"hubber", "gh: Not Found (HTTP 404)", 0, 0, false},
        {"double--hyphen", "42", 0, 0, false},
        {"-leading", "42", 0, 0, false},
        {"trailing-", "42", 0, 0, false},
        {"dot.ted", "42", 0, 0, false},
        {"caf\u00e9", "42", 0, 0, false},
        {"", "42", 0, 0, false},
        {"hubber", "", 0, 0, false},
        {"hubber", "-42", 0, 0, false},
    };
    for (const Case& c : cases) {
        signInGh(std::pair {QString::fromUtf8(c.login), QString::fromUtf8(c.id)}, c.loginStatus, c.idStatus);
        const std::optional<GitHubAccount> found = Engine::githubCLIAccount();
        EXPECT_EQ(found.has_value(), c.accepted) << c.login << " / " << c.id;
        // A failed EXPECT does not end the test, so the value is looked at only when there is one.
        if (found && c.accepted) {
            EXPECT_EQ(found->login, QString::fromUtf8(c.login).trimmed());
            EXPECT_EQ(found->userID, QString::fromUtf8(c.id).trimmed());
        }
    }
    for (const QString& login : {longest, tooLong}) {
        signInGh(std::pair {login, QStringLiteral("1")});
        EXPECT_EQ(Engine::githubCLIAccount().has_value(), login.size() <= 39) << login.size();
    }
    signInGh(std::nullopt);
    EXPECT_EQ(Engine::githubCLIAccount(), std::nullopt);
    // The status run comes first and decides: had the user been asked for as well, that call would
    // be the last one.
    EXPECT_EQ(ghCalls().last(), "[auth][status]") << "signed out, gh is not asked for the user";
}

// The stored token's account when GitHub accepts it; otherwise the gh client's, the stored
// token left in place.
TEST_F(GitHubAuth, AccountResolutionTriesTheTokenThenGh)
{
    signInGh(std::pair {QStringLiteral("hubber"), QStringLiteral("42")});
    // One answer for each of the next two lookups: the first accepts the token, the second refuses
    // it and so brings in gh. Storing and reading the token make no request, or the answers would
    // run out early.
    server.script({user(), rejected()});
    ASSERT_EQ(Engine::storeGitHubToken("good"), std::nullopt);
    EXPECT_EQ(offMain([] { return Engine::githubAccount(Engine::githubToken()); }), octocat);
    EXPECT_EQ(offMain([] { return Engine::githubAccount(Engine::githubToken()); }), (GitHubAccount {"hubber", "42"}));
    // A refusal by GitHub does not delete the token.
    EXPECT_EQ(secrets().contents().value("github-token"), "good");

    ASSERT_EQ(Engine::removeGitHubToken(), std::nullopt);
    EXPECT_EQ(Engine::githubToken(), std::nullopt);
    EXPECT_EQ(offMain([] { return Engine::githubAccount(Engine::githubToken()); }), (GitHubAccount {"hubber", "42"}));
    EXPECT_EQ(server.requests().size(), 2) << "without a token GitHub is not asked";

    // What the store cannot read counts as no token.
    secrets().failWith(QStringLiteral("The collection is locked"));
    EXPECT_EQ(Engine::githubToken(), std::nullopt);
    // Storing returns the error's text, and nothing on success; reading has no such channel and
    // reports the same failure as no token.
    EXPECT_EQ(Engine::storeGitHubToken("good"), "The collection is locked");
}

TEST_F(GitHubAuth, RepositoryNamesAreGitHubs)
{
    // Each character outside letters, digits, ".", "_" and "-" gives one dash, and neighbouring
    // dashes are not merged. The emoji takes two UTF-16 units in a QString but still gives a
    // single dash, so the replacement goes by whole characters. Non-ASCII letters are replaced
    // too.
    const std::pair<const char*, const char*> cases[] = {
        {"My App", "My-App"},
        {"app.v2_final-x", "app.v2_final-x"},
        {"a\"b\\c", "a-b-c"},
        {"caf\u00e9", "caf-"},
        {"\U0001F600x", "-x"},
        {"--public", "--public"},
        {"tab\tand\nline", "tab-and-line"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Engine::githubRepoName(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
}

// The body comes from a JSON encoder with the name as GitHub will name the repository; the
// address is formed from login and that name, never read from the answer.
TEST_F(GitHubAuth, ACreatedRepositoryCountsWhenGitHubSaysItIsPrivate)
{
    // The first answer serves the call just below, the other two the loop at the end. Its
    // clone_url names another host on purpose: the address in the result must not follow it.
    server.script(
        {FakeHttpServer::Answer::with(201, R"({"id": 99, "private": true, "clone_url": "https://elsewhere/x.git"})"),
         FakeHttpServer::Answer::with(201, R"({"id": 100, "private": false})"),
         FakeHttpServer::Answer::with(201, R"({"id": 101})")});
    const CreatedRepo made = offMain([&] { return Engine::createGitHubRepo("tok", octocat, "My \"quoted\" App\\"); });
    // The space and the quote after "My" become two dashes, likewise the quote and the space
    // before "App", and the backslash becomes the last one.
    EXPECT_EQ(made.url, server.url() + "/octocat/My--quoted--App-.git");
    EXPECT_EQ(made.error, std::nullopt);
    ASSERT_EQ(server.requests().size(), 1);
    const FakeHttpServer::Request& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/user/repos");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer tok");
    const QJsonDocument body = QJsonDocument::fromJson(request.body);
    EXPECT_EQ(body.object(), (QJsonObject {{"name", "My--quoted--App-"}, {"private", true}})) << request.body.data();

    // The texts are equal but the answers are not: one says "private" is false, the other leaves
    // it out. A missing field counts as not private.
    for (const char* expected : {"octocat/app is not private", "octocat/app is not private"}) {
        const CreatedRepo made = offMain([&] { return Engine::createGitHubRepo("tok", octocat, "app"); });
        EXPECT_EQ(made.url, std::nullopt);
        EXPECT_EQ(made.error, expected);
    }
}

// A name already taken under the account counts only when that repository is private: a
// backup must never go to a public one.
TEST_F(GitHubAuth, AnExistingRepositoryCountsOnlyWhenPrivate)
{
    const QByteArray taken
        = R"({"message": "Repository creation failed.", "errors": [{"resource": "Repository", "code": "custom", "field": "name", "message": "name already exists on this account"}]})";
    struct Case {
        FakeHttpServer::Answer lookup;
        std::optional<QString> url;
        std::optional<QString> error;
    };
    // When the lookup itself fails, its message is the one reported, not the one from the failed
    // creation.
    const Case cases[] = {
        {FakeHttpServer::Answer::with(200, R"({"id": 5, "private": true})"), server.url() + "/octocat/My-App.git",
         std::nullopt},
        {FakeHttpServer::Answer::with(200, R"({"id": 5, "private": false})"), std::nullopt,
         "octocat/My-App is not private"},
        {FakeHttpServer::Answer::with(404, R"({"message": "Not Found"})"), std::nullopt, "Not Found"},
    };
    for (const Case& c : cases) {
        // The server keeps the requests of earlier cases, so the two of this case, creation and
        // lookup, are counted from here.
        const qsizetype before = server.requests().size();
        server.script({FakeHttpServer::Answer::with(422, taken), c.lookup});
        const CreatedRepo made = offMain([&] { return Engine::createGitHubRepo("tok", octocat, "My App"); });
        EXPECT_EQ(made.url, c.url) << c.lookup.body.data();
        EXPECT_EQ(made.error, c.error) << c.lookup.body.data();
        ASSERT_EQ(server.requests().size(), before + 2);
        EXPECT_EQ(server.requests().last().method, "GET");
        // The lookup uses the name in GitHub's form; "My App" with its space would not find the
        // repository.
        EXPECT_EQ(server.requests().last().path, "/repos/octocat/My-App");
    }
}

TEST_F(GitHubAuth, OtherCreationFailuresGiveGitHubsMessage)
{
    // The message inside "errors" goes before the general one, which serves when the entry has
    // only a code. Without either, a fixed text stands in. An answer that is no JSON is reported
    // like no answer at all, even with status 200.
    const std::pair<FakeHttpServer::Answer, const char*> cases[] = {
        {FakeHttpServer::Answer::with(
             422, R"({"message": "Validation Failed", "errors": [{"message": "name is too long"}]})"),
         "name is too long"},
        {FakeHttpServer::Answer::with(422, R"({"message": "Validation Failed", "errors": [{"code": "invalid"}]})"),
         "Validation Failed"},
        {FakeHttpServer::Answer::with(401, R"({"message": "Bad credentials"})"), "Bad credentials"},
        {FakeHttpServer::Answer::with(500, R"({})"), "unknown API error"},
        {FakeHttpServer::Answer::with(200, "<html>maintenance</html>"), "couldn't reach 127.0.0.1"},
    };
    for (const auto& [answer, message] : cases) {
        server.script({answer});
        const CreatedRepo made = offMain([&] { return Engine::createGitHubRepo("tok", octocat, "app"); });
        EXPECT_EQ(made.url, std::nullopt);
        EXPECT_EQ(made.error, message) << answer.body.data();
    }
    // With nothing listening there is no answer to read; the error names the host without its
    // port.
    ServiceAddresses::setGitHubAPIForTesting(deadAddress());
    EXPECT_EQ(offMain([&] { return Engine::createGitHubRepo("tok", octocat, "app"); }).error,
              "couldn't reach 127.0.0.1");
}
