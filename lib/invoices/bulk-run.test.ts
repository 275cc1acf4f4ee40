import { describe, expect, it } from "vitest";
import { ApiError } from "@/lib/api/api-error";
import { bulkSummary, runBulk } from "./bulk-run";

function deferredOperation(fail: (id: number) => Error | null) {
  let running = 0;
  let peak = 0;
  const started: number[] = [];
  const operation = async (id: number) => {
    started.push(id);
    running++;
    peak = Math.max(peak, running);
    await new Promise((r) => setTimeout(r, 1 + (id % 3)));
    running--;
    const error = fail(id);
    if (error) throw error;
  };
  return { operation, started, peak: () => peak };
}

describe("bulk actions over selected rows", () => {
  it("cancels 12 invoices with never more than five calls at once, in order, and reports the two that failed", async () => {
    const ids = Array.from({ length: 12 }, (_, i) => i + 1);
    const op = deferredOperation((id) => (id === 4 || id === 9 ? new ApiError(409, "conflict", "Factura este plătită") : null));
    const result = await runBulk(ids, op.operation);
    expect(op.peak()).toBe(5);
    expect(op.started).toEqual(ids);
    expect(result.ok.sort((a, b) => a - b)).toEqual([1, 2, 3, 5, 6, 7, 8, 10, 11, 12]);
    expect(result.failed.map((f) => f.id).sort()).toEqual([4, 9]);
    expect(bulkSummary(result, "facturi anulate")).toBe("10 facturi anulate, 2 sărite (Factura este plătită).");
  });

  it("a failure without a service message counts as Eroare", async () => {
    const result = await runBulk([1], async () => {
      throw new TypeError("network");
    });
    expect(result.failed).toEqual([{ id: 1, error: "Eroare" }]);
    expect(bulkSummary(result, "facturi șterse")).toBe("0 facturi șterse, 1 sărite (Eroare).");
  });

  it("a run with no failure says only how many were done; fewer ids than workers start fewer workers", async () => {
    const op = deferredOperation(() => null);
    const result = await runBulk([7, 8], op.operation);
    expect(op.peak()).toBe(2);
    expect(bulkSummary(result, "facturi anulate")).toBe("2 facturi anulate.");
    expect(bulkSummary(await runBulk([], op.operation), "facturi anulate")).toBe("0 facturi anulate.");
  });
});
