#pragma once

bool Release_Neutral_Mixfile();
bool Prepare_Neutral_Mixfile();
bool Prepare_Side_Mixfiles(int side);
