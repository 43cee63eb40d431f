#pragma once

// The commands of the "image" controls, and the suspension of their fitting
// around a change of the window's state.

#include "skCommandTable.h"

class TSkStract;

void AddPictureCommands(TCommandTable &table);

// Every image of the description stops fitting, and starts again.
void SuspendImageScaling(TSkStract &stract);
void ResumeImageScaling(TSkStract &stract);
