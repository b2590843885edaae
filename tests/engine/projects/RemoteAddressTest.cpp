#include "engine/projects/RemoteAddress.h"
#include "engine/services/ServiceAddresses.h"
#include "support/FakeHome.h"

class RemoteAddressTest : public FakeHome {};

// Every form git takes for a GitHub repository is known as GitHub's, and only a path of exactly
// OWNER/NAME names one; other places are named without the password they may carry.
TEST_F(RemoteAddressTest, GitHubIsKnownInEveryFormAndOtherPlacesAreNamedSafely)
{
    ServiceAddresses::setGitHubWebForTesting(QStringLiteral("https://github.com"));
    const std::optional<GitHubRepoRef> product = GitHubRepoRef {"someorg", "product"};
    struct Case {
        QString address;
        bool onGitHub;
        std::optional<GitHubRepoRef> repo;
        QString shown;
    };
    const Case cases[] = {
        {"https://github.com/someorg/product.git", true, product, "someorg/product"},
        {"https://github.com/someorg/product", true, product, "someorg/product"},
        {"https://GitHub.com/someorg/product.git/", true, product, "someorg/product"},
        {"https://me:s3cret@github.com/someorg/product.git", true, product, "someorg/product"},
        {"https://github.com:443/someorg/product.git", true, product, "someorg/product"},
        {"git@github.com:someorg/product.git", true, product, "someorg/product"},
        {"github.com:someorg/product", true, product, "someorg/product"},
        {"ssh://git@github.com/someorg/product.git", true, product, "someorg/product"},
        {"ssh://git@ssh.github.com:443/someorg/product.git", true, product, "someorg/product"},
        {"git://github.com/someorg/product.git", true, product, "someorg/product"},
        {"https://github.com/someorg/product/extra.git", true, std::nullopt, "https://github.com/someorg/product/extra.git"},
        {"https://github.com/someorg/%2e%2e", true, std::nullopt, "https://github.com/someorg/%2e%2e"},
        {"https://github.com/someorg/..", true, std::nullopt, "https://github.com/someorg/.."},
        {"https://github.com/someorg/product?x=1", true, std::nullopt, "https://github.com/someorg/product?x=1"},
        {"git@github.com:someorg/../../user", true, std::nullopt, "git@github.com:someorg/../../user"},
        {"https://github.com.evil.example/someorg/product.git", false, std::nullopt,
         "https://github.com.evil.example/someorg/product.git"},
        {"https://github.com:8443/someorg/product.git", false, std::nullopt, "https://github.com:8443/someorg/product.git"},
        {"https://me:s3cret@gitlab.example/group/sub/app.git", false, std::nullopt,
         "https://gitlab.example/group/sub/app.git"},
        {"git@gitlab.example:group/app.git", false, std::nullopt, "git@gitlab.example:group/app.git"},
        {home() + "/backups/app.git", false, std::nullopt, "~/backups/app.git"},
        {"/srv/git/line\nfeed.git", false, std::nullopt, "/srv/git/line\\nfeed.git"},
        {"ext::sh -c github.com:someorg/product", false, std::nullopt, "ext::sh -c github.com:someorg/product"},
    };
    for (const Case& c : cases) {
        const RemoteAddress read = Engine::readRemoteAddress(c.address);
        EXPECT_EQ(read.onGitHub, c.onGitHub) << c.address.toStdString();
        EXPECT_EQ(read.repo, c.repo) << c.address.toStdString();
        EXPECT_EQ(read.shown, c.shown) << c.address.toStdString();
    }
}

// Tests serve GitHub from this machine: its web address's scheme and port are part of what makes
// an address GitHub's.
TEST_F(RemoteAddressTest, AGitHubServedLocallyIsKnownByItsPort)
{
    ServiceAddresses::setGitHubWebForTesting(QStringLiteral("http://127.0.0.1:8123"));
    EXPECT_TRUE(Engine::readRemoteAddress("http://127.0.0.1:8123/someorg/product.git").repo);
    EXPECT_TRUE(Engine::readRemoteAddress("git@127.0.0.1:someorg/product.git").repo);
    EXPECT_FALSE(Engine::readRemoteAddress("http://127.0.0.1:8124/someorg/product.git").onGitHub);
}
