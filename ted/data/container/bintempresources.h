#pragma once
// The initial byte images of a user tone's parameter sets (":/bintemp/*.bin").
// Code that opens them calls this first; it registers them once per process
// and is safe from any thread.
void vqInitBintempResources();
