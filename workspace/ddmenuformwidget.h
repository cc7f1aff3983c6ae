#pragma once

#include "dd/ddmenu.h"
#include "hart/hartcommanddefinition.h"
#include "workspace/ddmenucommandrequest.h"
#include "workspace/ddmenuvariablerow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class DdCatalog;
class QVBoxLayout;

// One DD menu as a form: a card per variable with its last read value, an editor and read and
// write buttons, buttons that navigate to sub-menus and objects, method cards with a run button,
// and a bar that reads or writes the whole menu as one batch. It owns no session: the page hands
// in its services as callbacks and asks for navigation and log lines through the signals. An
// unset callback makes the action that needs it do nothing.
class DdMenuFormWidget : public QWidget
{
    Q_OBJECT

public:
    using VariableCommandLookup = std::function<QList<HartCommandDefinition>(const QString &variableName)>;
    using SendCommand = std::function<bool(const HartCommandDefinition &command, const QByteArray &payload)>;
    using BatchRunner = std::function<void(const QList<DdMenuCommandRequest> &requests, bool write)>;

    explicit DdMenuFormWidget(QWidget *parent = nullptr);

    // Not owned; it must outlive the form.
    void setCatalog(const DdCatalog *catalog);
    void setVariableCommandLookup(VariableCommandLookup lookup);
    void setSendCommand(SendCommand send);
    void setBatchRunner(BatchRunner run);

    // Renders the menu with the page's value cache (command number -> field name -> value text);
    // sessionOpen only enables the buttons that send. Without a catalogue or with an unnamed menu
    // the form stays empty and hidden.
    void setMenu(const DdMenu &menu, const QHash<int, QHash<QString, QString>> &values, bool sessionOpen);
    // Drops every entry (deleted later by the event loop) and hides the form.
    void clear();

    // The batch write: one request per sendable write command of the rows, in ascending command
    // number, fields the menu does not show taken from the cache. Empty with error set when a
    // field has no value, a field does not encode or nothing can be written.
    QList<DdMenuCommandRequest> buildWriteRequests(QString *error) const;

signals:
    void menuRequested(const QString &name);
    void objectRequested(const QString &kind, const QString &name);
    void methodRequested(const QString &name);
    void commandRequested(const QString &commandId);
    void messageRequested(const QString &message, bool error);

private:
    void addSubMenuEntry(const DdMenuItem &item);
    void addObjectEntry(const DdMenuItem &item);
    void addMethodEntry(const DdMenuItem &item, bool sessionOpen);
    void addVariableRow(const DdMenuItem &item, bool sessionOpen);
    QWidget *createBatchBar(bool sessionOpen);
    void writeRow(QWidget *editor, const HartCommandDefinition &command, const HartPayloadField &field, bool direct);
    void readAll();
    void writeAll();

    const DdCatalog *m_catalog = nullptr;
    VariableCommandLookup m_variableCommandLookup;
    SendCommand m_sendCommand;
    BatchRunner m_runBatch;
    QHash<QString, HartCommandDefinition> m_readCommands;
    QList<DdMenuVariableRow> m_rows;
    QHash<int, QHash<QString, QString>> m_values;
    QVBoxLayout *m_layout = nullptr;
};
