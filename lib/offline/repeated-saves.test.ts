import { beforeEach, describe, expect, it } from "vitest";
import { apiClient } from "@/lib/api/client";
import { contractsApi, type Contract } from "@/lib/api/contracts";
import { enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { metaBody, metaForm } from "@/lib/contracts/detail-actions";
import { writeCachedGet } from "./cached-get";
import { listOutboxFor } from "./outbox";
import { inReadType } from "./read-shape";

startTestService();
const key = { userId: "7", companyId: "1" };

/** The contract as the service reads it: its value is text with two decimals. */
const contract: Contract = {
  id: "101",
  number: "CTR-101",
  name: "Contract de mentenanță",
  kind: "contract",
  source_type: "digital",
  client_id: 3,
  issue_date: "2026-03-01",
  valid_until: null,
  total_value: "48000.00",
  currency: "RON",
  notes: "",
  status: "draft",
};

beforeEach(async () => {
  await resetWorld();
  enterDesktop();
  signIn();
  setOfflineMode(true);
  setBrowserOnline(false);
});

describe("saves repeated offline", () => {
  // Each case: the device's copy of the record, then one save made from what the read shows.
  const cases: Array<[what: string, path: string, copy: Record<string, unknown>, save: (read: unknown, round: number) => Promise<unknown>]> = [
    [
      "the contract's data, its value sent as a number",
      "/contracte/101",
      contract as unknown as Record<string, unknown>,
      async (read, round) => {
        const form = { ...metaForm(read as Contract), name: `Contract ${round}`, value: `${48000 + round},50` };
        return contractsApi.updateMeta("101", metaBody(form));
      },
    ],
    [
      "a record whose number a form sends as text",
      "/furnizori/5",
      { id: 5, name: "Transport Rapid SRL", payment_days: 30 },
      async (read, round) => {
        const days = (read as { payment_days: number }).payment_days;
        return apiClient.patch("/furnizori/5", { payment_days: String(days + round) }, { queueOffline: true });
      },
    ],
  ];

  it.each(cases)("queues every save of %s, each read keeping the service's types", async (_what, path, copy, save) => {
    await writeCachedGet(path, copy, key);
    for (let round = 1; round <= 3; round += 1) {
      const read = await apiClient.get(path);
      for (const [field, value] of Object.entries(copy)) {
        if (value !== null) expect(typeof (read as Record<string, unknown>)[field], `${field} after ${round - 1} saves`).toBe(typeof value);
      }
      const answer = await save(read, round);
      expect((answer as { __offlineQueued?: boolean }).__offlineQueued, `save ${round}`).toBe(true);
    }
    expect(await listOutboxFor(key)).toHaveLength(3);
  });

  it("shows the last of the queued contract saves", async () => {
    await writeCachedGet("/contracte/101", contract, key);
    for (const value of ["1500", "1500,5"]) {
      const read = await contractsApi.get("101");
      await contractsApi.updateMeta("101", metaBody({ ...metaForm(read), value }));
    }
    expect(await contractsApi.get("101")).toMatchObject({ total_value: "1500.5", name: contract.name, number: contract.number });
  });
});

describe("a sent value in the type its read holds", () => {
  const cases: Array<[read: unknown, sent: unknown, shown: unknown]> = [
    ["48000.00", 1500.5, "1500.5"],
    ["48000.00", 0, "0"],
    [30, "45", 45],
    [30, " 7.5 ", 7.5],
    // Nothing to read a number from: the text stands as sent.
    [30, "", ""],
    [30, "treizeci", "treizeci"],
    ["text", Number.NaN, Number.NaN],
    // A field the read held empty, or of another kind, takes what is sent.
    [null, 12, 12],
    [undefined, "12", "12"],
    [true, "1", "1"],
    ["12", null, null],
    ["12", [1], [1]],
  ];
  it.each(cases)("%j with %j sent shows %j", (read, sent, shown) => {
    expect(inReadType(read, sent)).toEqual(shown);
  });
});
