"use client";

import { useSyncExternalStore } from "react";

const noSubscription = () => () => undefined;

/**
 * A value read from the browser (stored session, address, clock) that the exported page
 * cannot know: `beforeHydration` while the page is drawn at export and hydrated, then
 * `read`()'s value. Reading it straight in the first render makes the markup differ.
 */
export function useAfterHydration<T>(read: () => T, beforeHydration: T): T {
  return useSyncExternalStore(noSubscription, read, () => beforeHydration);
}
