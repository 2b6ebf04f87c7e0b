#pragma once
// The compiled-in resources of vq_teddata (value-name lists ":/list/...",
// parameter-set source templates ":/tmpl/...").  Code that opens them calls
// this first; it registers them once per process and is safe from any thread.
void vqInitTedDataResources();
