#pragma once

#include <QVBoxLayout>

namespace FluentQt {

// The library's vertical box layout, with a meta-object of its own.
class VBoxLayout : public QVBoxLayout
{
    Q_OBJECT

public:
    explicit VBoxLayout(QWidget *parent = nullptr);
};

} // namespace FluentQt
