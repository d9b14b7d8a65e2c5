#pragma once
// A small HTTP server on the loopback interface for tests: it answers every request with one
// status, content type and body (or, when silent, not at all) and keeps the head of each request.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

class HttpStub
{
public:
    HttpStub(QByteArray status, QByteArray body, bool silent = false,
             QByteArray contentType = "application/json")
        : status_(std::move(status)), body_(std::move(body)), contentType_(std::move(contentType)),
          silent_(silent)
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }

    QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
    }
    // Request line and header lines of each request, without the blank line that ends them.
    const QList<QByteArray>& heads() const { return heads_; }
    QList<QByteArray> requestLines() const
    {
        QList<QByteArray> lines;
        for (const QByteArray& head : heads_)
            lines << head.left(head.indexOf("\r\n"));
        return lines;
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Lives as long as the connection that captures it; the server owns its sockets.
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                received->append(socket->readAll());
                if (!received->contains("\r\n\r\n"))
                    return;
                heads_ << received->left(received->indexOf("\r\n\r\n"));
                if (silent_)
                    return;
                socket->write("HTTP/1.1 " + status_ + "\r\nContent-Type: " + contentType_ +
                              "\r\nConnection: close\r\nContent-Length: " +
                              QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer server_;
    QByteArray status_;
    QByteArray body_;
    QByteArray contentType_;
    bool silent_;
    QList<QByteArray> heads_;
};
