#pragma once

#include "dd/ddmethod.h"
#include "ddmethod/ddmethodlimits.h"
#include "ddmethod/ddmethodstep.h"
#include "hart/hartcommanddefinition.h"
#include "hart/hartframe.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

// Runs the source text of one DD METHOD step by step. The interpreter knows neither the HART
// session nor the user interface: commands, device values, choices, value inputs, dictionary
// texts and acknowledgements reach it through callbacks its owner installs. Every start ends
// with exactly one finished signal, synchronously or later.
class DdMethodInterpreter : public QObject
{
    Q_OBJECT

public:
    using Step = DdMethodStep;
    using StepKind = DdMethodStep::Kind;
    // The kinds read as the interpreter's own: DdMethodInterpreter::SendCommand and so on.
    using enum DdMethodStep::Kind;

    using CommandLookupCallback = std::function<HartCommandDefinition(int commandNumber)>;
    using SendCommandCallback
        = std::function<bool(const HartCommandDefinition &definition, const QByteArray &payload, QString *error)>;
    using ReadVariableValueCallback = std::function<std::optional<double>(quint32 variableId)>;
    using SelectFromListCallback
        = std::function<std::optional<int>(const QString &prompt, const QList<QString> &options, int current)>;
    using InputVariableValueCallback = std::function<std::optional<double>(const QString &prompt, quint32 variableId)>;
    using DictionaryStringCallback = std::function<QString(int index)>;
    using ConfirmOperationCallback = std::function<bool(const QString &title, const QString &text)>;

    explicit DdMethodInterpreter(QObject *parent = nullptr);
    ~DdMethodInterpreter() override;

    void setCommandLookup(CommandLookupCallback callback);
    void setSendCommand(SendCommandCallback callback);
    void setReadVariableValue(ReadVariableValueCallback callback);
    void setSelectFromList(SelectFromListCallback callback);
    void setInputVariableValue(InputVariableValueCallback callback);
    void setDictionaryString(DictionaryStringCallback callback);
    void setConfirmOperation(ConfirmOperationCallback callback);

    // 0 or less: wait for a response without limit; 1..500 become 500.
    void setResponseTimeoutMs(int ms);

    void start(const DdMethod &method);
    void cancel(const QString &reason = QString());
    bool isRunning() const { return running; }
    // The owner hands the response frames of the run's transactions here; only the ACK of the
    // awaited command with a good check byte is taken.
    void handleCommandResponse(const HartFrame &frame);

    // Empty when the METHOD can run, else the reason it cannot.
    static QString unsupportedStatement(const QString &source);

signals:
    void logLine(const QString &line, const QString &color = QString());
    void finished(bool ok, const QString &message);

private slots:
    void onStepTimerTimeout();
    void onResponseTimeout();

private:
    friend class TestDdMethodInterpreter;

    // What a step left behind: go on with the next one, or stop this call (a wait began, the run
    // ended, or it is no longer ours to continue).
    enum class Flow { Next, Stop };

    static QList<Step> parseSteps(const QString &source);
    static QString unsupportedReason(const QList<Step> &parsed);

    void fail(const QString &message);
    void succeed(const QString &message);
    void executeCurrentStep();
    Flow executeStep(const Step &step, int index);
    Flow jumpTo(int target);
    // Counts work against the run's evaluation budget; false (the run failed) when it is spent.
    bool spend(qint64 characters);
    Flow sendStep(const Step &step);
    Flow selectStep(const Step &step);
    Flow inputStep(const Step &step);
    Flow acknowledgeStep(const Step &step);
    Flow readStep(const Step &step);
    Flow loopStep(const Step &step, int index);
    Flow switchStep(const Step &step);
    QString resolveText(const QString &text) const;
    // After anything that may run foreign code (a callback, a dialog, a signal): whether the run
    // that began with serial is still this object's active run.
    static bool stillActive(const QPointer<DdMethodInterpreter> &self, quint64 serial);
    void emitLog(const QString &line);

    CommandLookupCallback commandLookup;
    SendCommandCallback sendCommand;
    ReadVariableValueCallback readVariableValue;
    SelectFromListCallback selectFromList;
    InputVariableValueCallback inputVariableValue;
    DictionaryStringCallback dictionaryString;
    ConfirmOperationCallback confirmOperation;
    int responseTimeoutMs = 4000;
    bool running = false;
    bool waitingForResponse = false;
    int awaitedCommand = -1;
    int lastResponseCode = 0;
    int nextStep = 0;
    QHash<QString, double> locals;
    QHash<quint32, double> pendingDdWrites;
    QHash<int, int> loopCounts;
    QList<Step> steps;
    DdMethod method;
    QTimer stepTimer;
    QTimer responseTimer;
    quint64 runSerial = 0;
    int executedSteps = 0;
    qint64 evaluatedCharacters = 0;
    qint64 evaluationBudget = DdMethodLimits::MaxEvaluatedCharacters;
};
