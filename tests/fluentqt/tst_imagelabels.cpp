/*
 * Tests ImageLabel, AvatarWidget and PixmapLabel. It covers sizing from the picture, corner-radius
 * clamping and clipping, and loading from files and an animated GIF. Avatar loading over HTTP runs
 * against PictureServer, a loopback server on a free port that answers a few fixed paths. The
 * server counts complete requests and delayed answers, so tests can wait for them with
 * QTRY_COMPARE. The web tests check that a good download emits imageLoaded. A 404, a non-picture
 * body or an oversized announced length each emit imageLoadFailed with the URL and leave the
 * avatar empty. A newer load or a local image makes a late answer change nothing.
 */
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/avatarwidget.h"
#include "fluentqt/widgets/imagelabel.h"
#include "fluentqt/widgets/pixmaplabel.h"
#include "widgetpaintcheck.h"

#include <QBuffer>
#include <QMovie>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace FluentQt;
using WidgetPaintCheck::saveSnapshot;

namespace {


QImage solidImage(int w, int h, const QColor &color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Encodes the image as PNG into an in-memory buffer for use as an HTTP body.
QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A loopback HTTP server with a few fixed answers.
class PictureServer : public QObject
{
public:
    PictureServer()
    {
        // Port 0 lets the system pick a free port. Each accepted socket is parented to the server
        // object, so it is destroyed with it, and is answered on readyRead.
        QVERIFY(server.listen(QHostAddress(QHostAddress::LocalHost), 0));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }

    QString url(const QString &path) const
    {
        // Expects a path that starts with "/", such as "/green.png".
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    QTcpServer server;
    QByteArray greenPng = pngBytes(solidImage(40, 30, Qt::green));
    QByteArray redPng = pngBytes(solidImage(40, 30, Qt::red));
    // requests counts requests whose header block was complete. slowAnswers counts delayed timers
    // that fired, even when the socket was already gone.
    int requests = 0;
    int slowAnswers = 0;

private:
    static void reply(QTcpSocket *socket, const QByteArray &status, const QByteArray &body)
    {
        // Sends an exact Content-Length and "Connection: close", then disconnects once the
        // buffered reply is written.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    void answer(QTcpSocket *socket)
    {
        const QByteArray request = socket->readAll();
        // A request is counted only once the blank line ending its headers has arrived.
        if (!request.contains("\r\n\r\n"))
            return;
        ++requests;
        // The path is the second space-separated word of the request line: "GET /slow.png
        // HTTP/1.1" gives "/slow.png".
        const QByteArray path = request.split(' ').value(1);
        if (path == "/green.png") {
            reply(socket, "200 OK", greenPng);
        } else if (path == "/slow.png") {
            // The guard becomes null if the socket is destroyed during the 300 ms delay. The reply
            // is then skipped, but the answer is still counted.
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(300, this, [this, guard] {
                ++slowAnswers;
                if (guard)
                    reply(guard, "200 OK", redPng);
            });
        } else if (path == "/garbage") {
            reply(socket, "200 OK", QByteArray("not a picture at all"));
        } else if (path == "/huge.png") {
            // Announces far more than a picture may take and keeps the connection open.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 2000000000\r\n\r\n");
            // Sends 64 KiB of filler and never finishes the body or closes the connection.
            socket->write(QByteArray(64 * 1024, 'x'));
        } else {
            // Any other path gets a 404 with an empty body.
            reply(socket, "404 Not Found", QByteArray());
        }
    }
};

} // namespace

class TestImageLabels : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void imageLabelBasics()
    {
        ImageLabel label;
        QVERIFY(label.isNull());
        // Scaling with no picture leaves the width unconstrained; maximumWidth stays large.
        label.scaledToWidth(200);
        QVERIFY(label.maximumWidth() > 1000);
        label.setImage(solidImage(400, 300, Qt::blue));
        QCOMPARE(label.size(), QSize(400, 300));
        label.scaledToWidth(200);
        // Scaling keeps the aspect ratio: 400×300 at width 200 gives height 300 × 200 / 400 = 150.
        QCOMPARE(label.size(), QSize(200, 150));
        label.scaledToHeight(60);
        // At height 60: width 200 × 60 / 150 = 80.
        QCOMPARE(label.size(), QSize(80, 60));
        label.setBorderRadius(-5);
        QCOMPARE(label.borderRadius(), 0);
        // Negative radii clamp to 0 per corner. The test reads the second argument back as
        // top-right and the fourth as bottom-right.
        label.setBorderRadius(1, -2, 3, 4);
        QCOMPARE(label.topRightRadius(), 0);
        QCOMPARE(label.bottomRightRadius(), 4);
        QCOMPARE(label.property("fqw").toString(), QStringLiteral("ImageLabel"));

        QSignalSpy clicked(&label, &ImageLabel::clicked);
        QTest::mouseClick(&label, Qt::RightButton);
        // Only the left button emits clicked.
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void roundedCornersClip()
    {
        ImageLabel label;
        label.setImage(solidImage(60, 40, Qt::blue));
        QImage unclipped = label.grab().toImage();
        QCOMPARE(unclipped.pixelColor(0, 0), QColor(Qt::blue));
        // Rounding only the top-left corner makes that pixel no longer blue, while the top-right
        // corner and the centre stay blue.
        label.setBorderRadius(10, 0, 0, 0);
        const QImage clipped = label.grab().toImage();
        QVERIFY(clipped.pixelColor(0, 0) != QColor(Qt::blue));
        QCOMPARE(clipped.pixelColor(59, 0), QColor(Qt::blue));
        QCOMPARE(clipped.pixelColor(30, 20), QColor(Qt::blue));
    }

    void imagePathFailuresKeepPicture()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("a.png"));
        QVERIFY(solidImage(10, 12, Qt::red).save(good));
        const QString bad = dir.filePath(QStringLiteral("b.png"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("garbage");
        file.close();

        ImageLabel label;
        // The label resizes to the loaded picture; both failed loads return false and keep the
        // 10×12 image.
        QVERIFY(label.setImagePath(good));
        QCOMPARE(label.size(), QSize(10, 12));
        QVERIFY(!label.setImagePath(bad));
        QVERIFY(!label.setImagePath(dir.filePath(QStringLiteral("missing.gif"))));
        QCOMPARE(label.image().size(), QSize(10, 12));
    }

    void animatedImagePathPlaysMovie()
    {
        // Two pixels, red then green; the GIF reader offers animation, so the path goes through a movie.
        static const char gif[] = "GIF89a\x02\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\xff\x00"
                                  "\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x44\x0a\x00\x3b";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dot.gif"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gif, qint64(sizeof(gif) - 1));
        file.close();

        ImageLabel label;
        // The label already holds a movie it owns. Loading the GIF replaces it with a new movie
        // parented to the label.
        QMovie *old = new QMovie(&label);
        label.setMovie(old);
        QPointer<QMovie> oldMovie = old;
        QVERIFY(label.setImagePath(path));
        QMovie *movie = label.labelMovie();
        QVERIFY(movie);
        QVERIFY(movie != old);
        QCOMPARE(movie->parent(), &label);
        QCOMPARE(label.size(), QSize(2, 1));
        QCOMPARE(label.image().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(label.image().pixelColor(1, 0), QColor(Qt::green));
        // QTRY_VERIFY lets the event loop run, so the old movie's deletion may happen after
        // setImagePath returns.
        QTRY_VERIFY(oldMovie.isNull());
    }

    void avatarRadius()
    {
        AvatarWidget avatar;
        // The default size is twice a radius of 48, with a 48 px DemiBold font.
        QCOMPARE(avatar.size(), QSize(96, 96));
        QCOMPARE(avatar.font().pixelSize(), 48);
        QCOMPARE(avatar.font().weight(), QFont::DemiBold);
        QCOMPARE(avatar.property("fqw").toString(), QStringLiteral("AvatarWidget"));
        QSignalSpy spy(&avatar, &AvatarWidget::radiusChanged);
        // Radius 0 clamps to 1, giving a 2×2 widget. The font stops at 10 px instead of following
        // the radius down, and the signal carries the clamped value 1.
        avatar.setRadius(0);
        QCOMPARE(avatar.size(), QSize(2, 2));
        QCOMPARE(avatar.font().pixelSize(), 10);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        // Setting the already-clamped radius again emits nothing.
        avatar.setRadius(1);
        QCOMPARE(spy.count(), 1);
    }

    void avatarInitialAndImage()
    {
        AvatarWidget avatar;
        avatar.setRadius(20);
        QImage empty = avatar.grab().toImage();
        avatar.setText(QStringLiteral("bob"));
        QImage initial = avatar.grab().toImage();
        QVERIFY(empty != initial);
        // The disc leaves the corners alone.
        QCOMPARE(initial.pixelColor(0, 0), empty.pixelColor(0, 0));
        saveSnapshot(&avatar, QStringLiteral("avatar-initial-light"));
        ThemeManager::instance()->setTheme(Theme::Dark);
        saveSnapshot(&avatar, QStringLiteral("avatar-initial-dark"));

        avatar.setImage(solidImage(80, 40, Qt::red));
        // The avatar stays at twice the radius whatever the picture's shape. The centre shows the
        // picture, and the area near the corner is clipped by the disc.
        QCOMPARE(avatar.size(), QSize(40, 40));
        const QImage round = avatar.grab().toImage();
        QCOMPARE(round.pixelColor(20, 20), QColor(Qt::red));
        QVERIFY(round.pixelColor(1, 1) != QColor(Qt::red));
    }

    void avatarUrlRules()
    {
        // Only http and https (scheme case ignored) with a host count as remote; ftp, a missing
        // host and a bare path do not.
        QVERIFY(AvatarWidget::isRemoteUrl(QUrl(QStringLiteral("http://127.0.0.1/a.png"))));
        QVERIFY(AvatarWidget::isRemoteUrl(QUrl(QStringLiteral("HTTPS://127.0.0.1/a.png"))));
        QVERIFY(!AvatarWidget::isRemoteUrl(QUrl(QStringLiteral("ftp://127.0.0.1/a.png"))));
        QVERIFY(!AvatarWidget::isRemoteUrl(QUrl(QStringLiteral("http:///a.png"))));
        QVERIFY(!AvatarWidget::isRemoteUrl(QUrl(QStringLiteral("/tmp/a.png"))));
        AvatarWidget avatar;
        // setImageUrl refuses a file URL.
        QVERIFY(!avatar.setImageUrl(QUrl(QStringLiteral("file:///tmp/a.png"))));
        // Not a web address: taken as a file path, which does not exist.
        QVERIFY(!avatar.setImagePath(QStringLiteral("ftp://127.0.0.1/missing.png")));
    }

    void avatarLoadsFromWeb()
    {
        PictureServer server;
        AvatarWidget avatar;
        avatar.setRadius(15);
        QSignalSpy loaded(&avatar, &AvatarWidget::imageLoaded);
        QSignalSpy failed(&avatar, &AvatarWidget::imageLoadFailed);
        // setImagePath treats a web address as a download and returns true before the picture
        // arrives.
        QVERIFY(avatar.setImagePath(server.url(QStringLiteral("/green.png"))));
        QVERIFY(loaded.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(failed.count(), 0);
        QCOMPARE(avatar.image().pixelColor(0, 0), QColor(Qt::green));
        // Radius 15 gives a 30×30 avatar even though the picture is 40×30.
        QCOMPARE(avatar.size(), QSize(30, 30));
        saveSnapshot(&avatar, QStringLiteral("avatar-web-light"));
        ThemeManager::instance()->setTheme(Theme::Dark);
        saveSnapshot(&avatar, QStringLiteral("avatar-web-dark"));
    }

    void avatarWebFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("not found") << QStringLiteral("/missing.png");
        QTest::newRow("not a picture") << QStringLiteral("/garbage");
        QTest::newRow("oversized") << QStringLiteral("/huge.png");
    }

    void avatarWebFailures()
    {
        QFETCH(QString, path);
        PictureServer server;
        AvatarWidget avatar;
        QSignalSpy loaded(&avatar, &AvatarWidget::imageLoaded);
        QSignalSpy failed(&avatar, &AvatarWidget::imageLoadFailed);
        QVERIFY(avatar.setImageUrl(QUrl(server.url(path))));
        // The oversized case must fail even though the server never finishes the body or closes
        // the connection.
        QVERIFY(failed.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(failed.at(0).at(0).toUrl(), QUrl(server.url(path)));
        QCOMPARE(loaded.count(), 0);
        QVERIFY(avatar.isNull());
        // A failed download leaves the avatar empty at its default 96×96 size.
        QCOMPARE(avatar.size(), QSize(96, 96));
    }

    void secondLoadWins()
    {
        PictureServer server;
        AvatarWidget avatar;
        QSignalSpy loaded(&avatar, &AvatarWidget::imageLoaded);
        QSignalSpy failed(&avatar, &AvatarWidget::imageLoadFailed);
        // The slow request reaches the server before a second load replaces it.
        QVERIFY(avatar.setImageUrl(QUrl(server.url(QStringLiteral("/slow.png")))));
        // Waits until the server has seen the slow request, so the second load really overlaps it.
        QTRY_COMPARE(server.requests, 1);
        QVERIFY(avatar.setImageUrl(QUrl(server.url(QStringLiteral("/green.png")))));
        QVERIFY(loaded.wait(VELMORIX_HANG_GUARD_MS));
        // Past the slow answer, which must change nothing.
        QTRY_COMPARE(server.slowAnswers, 1);
        // Processes any late reply before counting, so a stray imageLoaded from the slow answer
        // would show up.
        QCoreApplication::processEvents();
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(avatar.image().pixelColor(0, 0), QColor(Qt::green));

        // A local picture replaces a download in flight.
        QVERIFY(avatar.setImageUrl(QUrl(server.url(QStringLiteral("/slow.png")))));
        // Three requests so far: slow, green, and this second slow one.
        QTRY_COMPARE(server.requests, 3);
        // A local picture set while the download is in flight must win over the later answer.
        avatar.setImage(solidImage(4, 4, Qt::blue));
        QTRY_COMPARE(server.slowAnswers, 2);
        QCoreApplication::processEvents();
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(avatar.image().pixelColor(0, 0), QColor(Qt::blue));
    }

    void pixmapLabel()
    {
        PixmapLabel label;
        QPixmap pixmap(8, 6);
        pixmap.fill(Qt::red);
        label.setPixmap(pixmap);
        QCOMPARE(label.size(), QSize(8, 6));
        label.setFixedSize(16, 12);
        // After setFixedSize the bottom-right pixel of 16×12 is red, so the 8×6 pixmap is drawn
        // stretched to fill the label.
        QCOMPARE(label.grab().toImage().pixelColor(15, 11), QColor(Qt::red));
    }
};

QTEST_MAIN(TestImageLabels)
#include "tst_imagelabels.moc"
