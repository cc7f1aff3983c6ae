#pragma once

// One send_command_trans call of a METHOD: command number and transaction.
struct DdCommandTransaction
{
    int commandNumber = 0;
    int transaction = 0;
};
