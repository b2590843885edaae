#include "engine/services/ServiceAddresses.h"
#include "support/FakeHome.h"

class ServiceAddressesTest : public FakeHome {};

TEST_F(ServiceAddressesTest, OnlyHttpsOrPlainHttpToThisMachine)
{
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://api.github.com/repos/a/b", true},
        {"http://127.0.0.1:8080/v1/batch", true},
        {"http://localhost/v1/batch", true},
        {"http://[::1]:80/v1/batch", true},
        {"http://api.github.com/repos/a/b", false},
        {"ftp://127.0.0.1/x", false},
        {"https://user:secret@api.github.com/", false},
        {"/v1/batch", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceAddresses::isAllowed(QUrl(c.address, QUrl::StrictMode)), c.allowed) << c.address;
}

TEST_F(ServiceAddressesTest, NamedAddressesAndUnnamedPages)
{
    // As a build configured without them.
    ServiceAddresses::setRepositoryForTesting(QString(), QString());
    ServiceAddresses::setWebsiteForTesting(QString());
    ServiceAddresses::setUsageBaseForTesting(QString());
    EXPECT_EQ(ServiceAddresses::githubAPI(), "https://api.github.com");
    EXPECT_EQ(ServiceAddresses::githubAPIHost(), "api.github.com");
    EXPECT_EQ(ServiceAddresses::githubWeb(), "https://github.com");
    EXPECT_EQ(ServiceAddresses::githubNoReplyDomain(), "users.noreply.github.com");
    for (const QString& unnamed :
         {ServiceAddresses::usageBase(), ServiceAddresses::repositoryPage(), ServiceAddresses::latestReleasePage(),
          ServiceAddresses::licencePage(), ServiceAddresses::newIssuePage(), ServiceAddresses::usageCodePage(),
          ServiceAddresses::websitePage()})
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.toStdString();

    ServiceAddresses::setRepositoryForTesting(QStringLiteral("acme"), QStringLiteral("brimwick"));
    EXPECT_EQ(ServiceAddresses::repositoryPage(), "https://github.com/acme/brimwick");
    EXPECT_EQ(ServiceAddresses::latestReleasePage(), "https://github.com/acme/brimwick/releases/latest");
}

// A run started by a test may be pointed at a local server, and only at one.
TEST_F(ServiceAddressesTest, TheTestVariablesNameOnlyThisMachine)
{
    qputenv("BRIMWICK_TEST_GITHUB_API", "http://127.0.0.1:9999");
    qputenv("BRIMWICK_TEST_GITHUB_WEB", "https://elsewhere.example");
    qputenv("BRIMWICK_TEST_USAGE_BASE", "http://localhost:8000");
    EXPECT_EQ(ServiceAddresses::githubAPI(), "http://127.0.0.1:9999");
    EXPECT_EQ(ServiceAddresses::githubWeb(), "https://github.com");
    EXPECT_EQ(ServiceAddresses::usageBase(), "http://localhost:8000");
}
