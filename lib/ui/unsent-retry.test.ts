import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "@/lib/api/api-error";
import { notifyServiceAnswered } from "@/lib/api/service-answers";
import { createUnsentRetry } from "./unsent-retry";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const noService = new TypeError("Failed to fetch");

describe("a failed save tried again by itself", () => {
  it.each<[string, unknown, () => void, number]>([
    ["at its next tick", noService, () => vi.advanceTimersByTime(30_000), 1],
    ["when the window is back online", noService, () => window.dispatchEvent(new Event("online")), 1],
    ["when another call of the client is answered", noService, () => notifyServiceAnswered(), 1],
    ["not sooner than its tick", noService, () => vi.advanceTimersByTime(29_999), 0],
    // The service said no: asking again on every other call's answer would only repeat it.
    ["after a refusal, not on another call's answer", new ApiError(422, "invalid", "Date invalide"), () => notifyServiceAnswered(), 0],
    ["after a refusal, at its next tick", new ApiError(422, "invalid", "Date invalide"), () => vi.advanceTimersByTime(30_000), 1],
  ])("%s", (_when, error, trigger, expected) => {
    const retry = vi.fn();
    createUnsentRetry(retry, 30_000).failed(error);
    trigger();
    expect(retry).toHaveBeenCalledTimes(expected);
  });

  it("tries once for all the signs that come together, and never after it settled", () => {
    const retry = vi.fn();
    const unsent = createUnsentRetry(retry, 30_000);
    unsent.failed(noService);
    notifyServiceAnswered();
    window.dispatchEvent(new Event("online"));
    vi.advanceTimersByTime(30_000);
    expect(retry).toHaveBeenCalledTimes(1);

    unsent.failed(noService);
    unsent.settle();
    notifyServiceAnswered();
    vi.advanceTimersByTime(60_000);
    expect(retry).toHaveBeenCalledTimes(1);
  });
});
