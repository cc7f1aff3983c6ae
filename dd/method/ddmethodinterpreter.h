#pragma once

#include "dd/ddmethod.h"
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
    enum StepKind {
        Nop = 0,
        AssignDdVariable = 1,
        ReadDdVariable = 2,
        AssignLocal = 3,
        CompoundAssignLocal = 4,
        SelectFromList = 5,
        InputDdVariable = 6,
        SendCommand = 7,
        Delay = 8,
        Acknowledge = 9,
        JumpIfResponseCodeZero = 10,
        JumpIfResponseCodeNonZero = 11,
        JumpIfFalse = 12,
        LoopCondition = 13,
        SwitchDispatch = 14,
        Jump = 15,
        ProcessAbort = 16,
        Unsupported = 17,
    };

    // One executable step of the flat list a METHOD parses into.
    struct Step
    {
        int kind = Nop;
        int commandNumber = -1;
        int intArgument = 0;            // Delay: seconds
        QByteArray transactionPayload;  // send_command_trans: the one request byte
        bool isTransaction = false;
        quint32 ddVariableId = 0;
        double value = 0;               // comparison constant; second argument of _get_dev_var_value
        int jumpTarget = -1;
        quint64 mask = 0;
        bool hasMask = false;
        bool constantCondition = false; // while (N)
        bool constantValue = false;
        QString targetName;
        QString operatorText;
        QString expression;
        QString optionsText;
        QString text;                   // prompt, acknowledgement, "integer"/"float" or the refusal
        QString source;                 // the statement as split
        QList<double> caseValues;
        QList<int> caseTargets;
        int defaultTarget = -1;
    };

    using CommandLookupCallback = std::function<HartCommandDefinition(int commandNumber)>;
    using SendCommandCallback
        = std::function<bool(const HartCommandDefinition &definition, const QByteArray &payload, QString *error)>;
    using ReadVariableValueCallback = std::function<std::optional<double>(quint32 variableId)>;
    using SelectFromListCallback
        = std::function<std::optional<int>(const QString &prompt, const QList<QString> &options, int current)>;
    using InputVariableValueCallback = std::function<std::optional<double>(const QString &prompt, quint32 variableId)>;
    using DictionaryStringCallback = std::function<QString(int index)>;
    using ConfirmOperationCallback = std::function<bool(const QString &title, const QString &text)>;

    // Hostile METHOD text must be refused or stopped, never hang the GUI thread or overflow the stack.
    static constexpr int MaxSourceCharacters = 1048576;
    static constexpr int MaxBlockDepth = 64;
    static constexpr int MaxExpressionDepth = 256;
    static constexpr int MaxLoopRepeats = 4096;
    static constexpr int MaxExecutedSteps = 500000;
    static constexpr qint64 MaxDelayMs = 2147483647;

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
    int responseTimeout() const { return responseTimeoutMs; }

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
};
