#include "ui/screens/ai/AIView.h"
#include "engine/ActivityLog.h"
#include "engine/ai/AICatalog.h"
#include "engine/clean/Engine.h"
#include "platform/Home.h"
#include "stores/AIStore.h"
#include "stores/MonitorStore.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"
#include "support/OllamaFiles.h"
#include "ui/WidgetTest.h"
#include "ui/components/ConfirmAlert.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/ScrollColumn.h"
#include "ui/screens/ai/AIRows.h"

#include <QApplication>
#include <QFile>

class AIViewTest : public FakeHome {};

// A narrow row still shows the tool's size: the summary gives way first.
TEST_F(AIViewTest, ToolRowKeepsItsSizeInView)
{
    AIStore ai;
    AIToolUsage usage;
    usage.tool = *AICatalog::tool(QString("ollama"));
    AIItem item;
    item.id = "ollama:x";
    item.kind = AIKind::models;
    item.bytes = 44'700'000'000;
    item.files = 5;
    item.paths = {home() + "/.ollama/models/manifests/registry.ollama.ai/library/some/very-long-model-name-tag"};
    usage.items = {item};
    for (QWidget* row : {AIRows::toolRow(ai, usage, true, [](std::optional<bool>) {}), AIRows::itemRow(ai, item)}) {
        ScrollColumn list;
        list.setRows({row});
        list.resize(600, 300);
        list.show();
        QApplication::processEvents();
        bool sizeShown = false;
        for (const KitText* text : row->findChildren<KitText*>()) {
            if (text->text() == "44.7 GB")
                sizeShown = text->isVisible() && text->width() > 0 && text->geometry().right() <= 600;
        }
        EXPECT_TRUE(sizeShown) << row->minimumSizeHint().width() << " " << row->width();
    }
}

// The whole flow on a fake home: the screen scans when shown, a model is ticked and moved to
// the Trash after the confirmation, and the screen's store scans again.
TEST_F(AIViewTest, TickAModelAndMoveItToTheTrash)
{
    AICatalog::setSystemApplicationsForTesting(makeDir("../SystemApplications"));
    const QString store = path(".ollama/models");
    OllamaFiles::blob(store, OllamaFiles::digest('a'), 600'000);
    OllamaFiles::blob(store, OllamaFiles::digest('b'), 600'000);
    const QString manifest = OllamaFiles::manifest(store, "m/latest", {OllamaFiles::digest('a')});
    OllamaFiles::manifest(store, "n/latest", {OllamaFiles::digest('b')});
    makeFile(".cache/huggingface/hub/models--org--name/blobs/weights", 1'200'000);

    AIStore ai(nullptr, [] { return AILiveSample {}; });
    MonitorStore monitor;
    auto* view = new AIView(ai, monitor);
    view->resize(1132, 640);
    view->show();
    EXPECT_EQ(monitor.clients(), 1);
    ASSERT_TRUE(runEventsUntil([&] { return ai.diskScanned(); }));
    std::optional<AIItem> model;
    for (const AIItem& item : ai.allItems()) {
        if (item.name == "m:latest")
            model = item;
    }
    ASSERT_TRUE(model);
    ai.toggle(*model);
    std::optional<QString> asked;
    ConfirmAlert::setAnswerForTesting([&](const ConfirmAlert::Question& question) {
        asked = question.title;
        return true;
    });
    KitButton* trash = nullptr;
    for (KitButton* button : view->findChildren<KitButton*>()) {
        if (button->isVisibleTo(view) && button->text() == "Move to Trash")
            trash = button;
    }
    ASSERT_TRUE(trash);
    trash->click();
    ConfirmAlert::setAnswerForTesting(std::nullopt);
    EXPECT_EQ(asked, "Move 1 item to Trash?");
    ASSERT_TRUE(runEventsUntil([&] { return !ai.trashing() && !ai.diskScanning(); }));
    EXPECT_TRUE(QFile::exists(Platform::trashFolder() + "/files/latest"));
    EXPECT_FALSE(QFile::exists(manifest));
    const QStringList log = ActivityLog::shared().lines();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.first().startsWith("[trash] AI usage: 1 item, ")) << log.first().toStdString();
    EXPECT_TRUE(log.contains("[trash] " + Engine::displayPath(manifest)));
    EXPECT_TRUE(ai.selection().isEmpty());

    view->hide();
    EXPECT_EQ(monitor.clients(), 0);
    monitor.removeClient();
    EXPECT_EQ(monitor.clients(), 0);
    view->show();
    EXPECT_EQ(monitor.clients(), 1);
    delete view;
    EXPECT_EQ(monitor.clients(), 0);
}
