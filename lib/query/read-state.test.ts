import { describe, expect, it } from "vitest";
import { readState, type ReadOutcome } from "./read-state";

const answered: ReadOutcome = { data: { total: 0 }, isError: false, error: null };
const empty: ReadOutcome = { data: [], isError: false, error: null };
const pending: ReadOutcome = { data: undefined, isError: false, error: null };
const denied = new Error("403");
const failed: ReadOutcome = { data: undefined, isError: true, error: denied };
const refreshFailed: ReadOutcome = { data: { total: 3 }, isError: true, error: new Error("500") };

describe("what a screen draws from its reads", () => {
  it.each([
    ["an answer, even zero or empty", [answered, empty], { kind: "ready" }],
    ["a read still on its way", [answered, pending], { kind: "loading" }],
    ["a failed read, never its zero", [failed], { kind: "failed", error: denied }],
    ["a failure beside a pending read", [pending, failed], { kind: "failed", error: denied }],
    ["an answer whose refresh failed keeps its answer", [refreshFailed], { kind: "ready" }],
    ["no read at all", [], { kind: "ready" }],
  ] as const)("%s", (_case, reads, state) => {
    expect(readState(reads)).toEqual(state);
  });
});
