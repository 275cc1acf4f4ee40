import { defineSlice, type StandinState } from "./state";

/**
 * A test switch for an outage of the service while the network is up: "down" drops every
 * connection unanswered; "answer-lost" carries the write out and then drops the connection
 * before its answer. Test endpoints (under "/__") keep working; a reset ends the outage.
 */
export type OutageMode = "down" | "answer-lost";

const outageSlice = defineSlice("outage", () => ({ mode: null as OutageMode | null }));

export function outageMode(state: StandinState): OutageMode | null {
  return outageSlice(state).mode;
}

export function setOutageMode(state: StandinState, mode: unknown): void {
  outageSlice(state).mode = mode === "down" || mode === "answer-lost" ? mode : null;
}
