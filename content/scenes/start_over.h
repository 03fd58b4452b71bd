#pragma once
// After the stored progress was deleted: forgets what the run's managers read from the store and
// opens the identity scene, so the game goes on exactly as a new player's first start does.

void StartAgainAsNewPlayer();
