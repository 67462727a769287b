#include "platform/ClipboardMapping.h"
#include "platform/DibImage.h"
#include "platform/HtmlEnvelope.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

using namespace rovan;

static QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

static QList<QByteArray> plannedTargets(const QList<PlannedTarget> &plan)
{
    QList<QByteArray> targets;
    for (const PlannedTarget &planned : plan)
        targets.append(planned.target);
    return targets;
}

class TestClipboardMapping : public QObject
{
    Q_OBJECT
private slots:
    void planKeepsOwnerOrderAndOneTextAndPicture()
    {
        const QList<QByteArray> targets{"TIMESTAMP", "TARGETS", "text/html", "text/x-moz-url-priv",
                                        "STRING", "UTF8_STRING", "COMPOUND_TEXT", "TEXT",
                                        "text/plain", "text/plain;charset=utf-8", "image/jpeg",
                                        "image/png", "application/x-custom", "SAVE_TARGETS", "MULTIPLE"};
        const QList<PlannedTarget> plan = planTargets(targets);
        QCOMPARE(plannedTargets(plan),
                 (QList<QByteArray>{"text/html", "text/x-moz-url-priv", "UTF8_STRING", "image/png",
                                    "application/x-custom"}));
        QCOMPARE(plan[0].role, TargetRole::Html);
        QCOMPARE(plan[2].role, TargetRole::Text);
        QCOMPARE(plan[3].role, TargetRole::Picture);
        QCOMPARE(plan[4].role, TargetRole::Named);
    }

    void plainStringWhenNoUtf8()
    {
        const QList<PlannedTarget> plan = planTargets({"TARGETS", "TEXT", "STRING"});
        QCOMPARE(plannedTargets(plan), QList<QByteArray>{"STRING"});
        FormatRegistry registry;
        const auto formats = buildFormats(plan, {{"STRING", QByteArray("caf\xe9")}}, {}, registry);
        QCOMPARE(formats.size(), 1);
        QCOMPARE(formats[0], (ClipboardFormat{1, QString(), QByteArray("caf\xc3\xa9\0", 6)}));
    }

    void textFileListHtmlAndNamed()
    {
        FormatRegistry registry;
        const QList<PlannedTarget> plan{{TargetRole::Text, "UTF8_STRING"},
                                        {TargetRole::FileList, "text/uri-list"},
                                        {TargetRole::Html, "text/html"},
                                        {TargetRole::Named, "application/x-custom"},
                                        {TargetRole::Named, "never-arrived"}};
        const QHash<QByteArray, QByteArray> data{
            {"UTF8_STRING", "héllo"},
            {"text/uri-list", "# comment\r\nfile:///tmp/a%20b.txt\r\nhttp://example.com/\r\nfile:///etc/hosts\r\n"},
            {"text/html", "<b>x</b>"},
            {"application/x-custom", QByteArray("\0\1\2", 3)}};
        const auto formats = buildFormats(plan, data, "https://example.com/page", registry);
        QCOMPARE(formats.size(), 5);
        QCOMPARE(formats[0].data, QByteArray("héllo") + '\0');
        QCOMPARE(formats[1].number, 15);
        QCOMPARE(formats[1].data, dropFilesRecord({"/tmp/a b.txt", "/etc/hosts"}));
        QCOMPARE(formats[2].name, QStringLiteral("FileName"));
        QCOMPARE(formats[2].data, QByteArray("/tmp/a b.txt") + '\0');
        QCOMPARE(formats[3].name, QStringLiteral("HTML Format"));
        QVERIFY(formats[3].data.contains("SourceURL:https://example.com/page\r\n"));
        QCOMPARE(unwrapHtml(formats[3].data), QByteArray("<html><body>\r\n<!--StartFragment--><b>x</b>"
                                                         "<!--EndFragment-->\r\n</body>\r\n</html>"));
        QCOMPARE(formats[4], (ClipboardFormat{registry.registerFormat("application/x-custom"),
                                              "application/x-custom", QByteArray("\0\1\2", 3)}));
        QVERIFY(formats[4].number >= 0xC000);
    }

    void uriListWithoutLocalFilesStaysNamed()
    {
        FormatRegistry registry;
        const auto formats = buildFormats({{TargetRole::FileList, "text/uri-list"}},
                                          {{"text/uri-list", "https://example.com/\r\n"}}, {}, registry);
        QCOMPARE(formats.size(), 1);
        QCOMPARE(formats[0].name, QStringLiteral("text/uri-list"));
    }

    void pictureBecomesDibAndBrokenPictureIsLeftOut()
    {
        QImage image(5, 3, QImage::Format_RGB32);
        image.fill(qRgb(10, 20, 30));
        image.setPixel(0, 0, qRgb(255, 0, 0));
        FormatRegistry registry;
        const QList<PlannedTarget> plan{{TargetRole::Picture, "image/png"}};
        const auto formats = buildFormats(plan, {{"image/png", png(image)}}, {}, registry);
        QCOMPARE(formats.size(), 1);
        QCOMPARE(formats[0].number, 8);
        const QByteArray &dib = formats[0].data;
        QCOMPARE(dib.size(), 40 + 3 * 16); // rows of 15 bytes padded to 16
        QCOMPARE(dib.mid(40 + 2 * 16, 3), QByteArray("\x00\x00\xff", 3)); // top row last, BGR
        QCOMPARE(dibToImage(dib).pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(dibToImage(dib).pixel(4, 2), qRgb(10, 20, 30));

        QVERIFY(buildFormats(plan, {{"image/png", "not a picture"}}, {}, registry).isEmpty());
    }

    void envelopeOffsetsPointAtTheirPlaces()
    {
        const QByteArray envelope = wrapHtml("<i>é</i>");
        auto offset = [&](const char *field) {
            const qsizetype at = envelope.indexOf(field) + qstrlen(field);
            return envelope.mid(at, 10).toInt();
        };
        QCOMPARE(envelope.mid(offset("StartHTML:"), 6), QByteArray("<html>"));
        QVERIFY(envelope.left(offset("EndHTML:")).endsWith("</html>"));
        QCOMPARE(envelope.mid(offset("StartFragment:"), offset("EndFragment:") - offset("StartFragment:")),
                 QByteArray("<i>é</i>"));
        QCOMPARE(offset("EndHTML:"), envelope.size());
    }

    void sourceUrlInBothEncodings()
    {
        QCOMPARE(sourceUrlFrom("https://a.example/x\nTitle"), QByteArray("https://a.example/x"));
        const QString url = QStringLiteral("https://b.example/");
        const QByteArray utf16(reinterpret_cast<const char *>(url.utf16()), url.size() * 2);
        QCOMPARE(sourceUrlFrom(utf16), QByteArray("https://b.example/"));
    }
};

QTEST_GUILESS_MAIN(TestClipboardMapping)
#include "tst_clipboardmapping.moc"
