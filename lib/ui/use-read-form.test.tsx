import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { asReadNow, mergeRead, useReadForm } from "./use-read-form";

interface Project {
  hourly_rate: string;
  fixed_price: string;
}
const toForm = (p: Project) => ({ hourly: p.hourly_rate, fixed: p.fixed_price });

function billing(first: Project) {
  return renderHook(({ project }) => useReadForm(project, toForm), { initialProps: { project: first } });
}

describe("a form filled from a read", () => {
  it("takes the read's new values while the user has not edited it", () => {
    const form = billing({ hourly_rate: "150.00", fixed_price: "0" });
    form.rerender({ project: { hourly_rate: "180", fixed_price: "0" } });
    expect(form.result.current[0]).toEqual({ hourly: "180", fixed: "0" });
    form.rerender({ project: { hourly_rate: "190", fixed_price: "0" } });
    expect(form.result.current[0]).toEqual({ hourly: "190", fixed: "0" });
  });

  it("keeps what the user typed when the read changes under it, and the untouched fields follow the read", () => {
    const form = billing({ hourly_rate: "150.00", fixed_price: "0" });
    act(() => form.result.current[1]((f) => ({ ...f, hourly: "200" })));
    form.rerender({ project: { hourly_rate: "150.00", fixed_price: "900" } });
    expect(form.result.current[0]).toEqual({ hourly: "200", fixed: "900" });
    form.rerender({ project: { hourly_rate: "170", fixed_price: "950" } });
    expect(form.result.current[0]).toEqual({ hourly: "200", fixed: "950" });
  });

  it("follows the read again once it says what the user saved", () => {
    const form = billing({ hourly_rate: "150.00", fixed_price: "0" });
    act(() => form.result.current[1]({ hourly: "180", fixed: "0" }));
    form.rerender({ project: { hourly_rate: "180", fixed_price: "0" } });
    form.rerender({ project: { hourly_rate: "190", fixed_price: "0" } });
    expect(form.result.current[0]).toEqual({ hourly: "190", fixed: "0" });
  });

  it("is not refilled by an answer of the same value, even from a mapping that is never the same twice", () => {
    let calls = 0;
    const form = renderHook(({ read }) => useReadForm(read, (r) => ({ ...r, key: ++calls })), { initialProps: { read: { a: 1 } } });
    act(() => form.result.current[1]((f) => ({ ...f, a: 2 })));
    form.rerender({ read: { a: 1 } });
    expect(form.result.current[0]).toEqual({ a: 2, key: 1 });
    expect(calls).toBe(1);
  });
});

describe("what the read last gave the form", () => {
  it("is the form itself after a refill, and a new value beside the typed form after a read under an edit", () => {
    const form = billing({ hourly_rate: "150.00", fixed_price: "0" });
    expect(form.result.current[2]).toBe(form.result.current[0]);
    form.rerender({ project: { hourly_rate: "180", fixed_price: "0" } });
    expect(form.result.current[2]).toBe(form.result.current[0]);
    act(() => form.result.current[1]((f) => ({ ...f, fixed: "900" })));
    form.rerender({ project: { hourly_rate: "190", fixed_price: "0" } });
    expect(form.result.current[0]).toEqual({ hourly: "190", fixed: "900" });
    expect(form.result.current[2]).toEqual({ hourly: "190", fixed: "0" });
  });
});

describe("the rule of a read coming back under a form", () => {
  // form: what the form holds; filled: what the last read gave it; fresh: what the new read gives.
  it.each([
    { name: "untouched: the form takes the read", form: { a: "1", b: "2" }, filled: { a: "1", b: "2" }, fresh: { a: "5", b: "6" }, want: { a: "5", b: "6" } },
    { name: "one field typed: it stays, the other follows", form: { a: "x", b: "2" }, filled: { a: "1", b: "2" }, fresh: { a: "5", b: "6" }, want: { a: "x", b: "6" } },
    { name: "every field typed: all stay", form: { a: "x", b: "y" }, filled: { a: "1", b: "2" }, fresh: { a: "5", b: "6" }, want: { a: "x", b: "y" } },
    { name: "a typed field the read now agrees with", form: { a: "5", b: "2" }, filled: { a: "1", b: "2" }, fresh: { a: "5", b: "6" }, want: { a: "5", b: "6" } },
    { name: "a choice and a flag typed", form: { kind: "bank", on: false, n: 3 }, filled: { kind: "cash", on: true, n: 3 }, fresh: { kind: "card", on: true, n: 4 }, want: { kind: "bank", on: false, n: 4 } },
    { name: "a nested record field by field", form: { addr: { city: "Iași", zip: "1" } }, filled: { addr: { city: "Cluj", zip: "1" } }, fresh: { addr: { city: "Arad", zip: "2" } }, want: { addr: { city: "Iași", zip: "2" } } },
    { name: "a list the user made longer is one field", form: { tags: ["a", "x"] }, filled: { tags: ["a"] }, fresh: { tags: ["b"] }, want: { tags: ["a", "x"] } },
    { name: "a list the read made shorter is one field", form: { tags: ["x", "b"] }, filled: { tags: ["a", "b"] }, fresh: { tags: ["c"] }, want: { tags: ["x", "b"] } },
    { name: "a list the user changed in place is one field", form: { lines: [{ q: "9" }, { q: "2" }] }, filled: { lines: [{ q: "1" }, { q: "2" }] }, fresh: { lines: [{ q: "1" }, { q: "3" }] }, want: { lines: [{ q: "9" }, { q: "2" }] } },
    { name: "a field only the new read has", form: { a: "x" }, filled: { a: "1" }, fresh: { a: "1", c: "new" }, want: { a: "x", c: "new" } },
    { name: "a field the new read dropped, untouched", form: { a: "x", b: "2" }, filled: { a: "1", b: "2" }, fresh: { a: "1" }, want: { a: "x" } },
    { name: "a plain value typed", form: "typed", filled: "old", fresh: "new", want: "typed" },
    { name: "a plain value untouched", form: "old", filled: "old", fresh: "new", want: "new" },
  ])("$name", ({ form, filled, fresh, want }) => {
    expect(mergeRead<unknown>(form, filled, fresh)).toEqual(want);
  });

  it("sends the typed values and the read's for the rest, through a refill in the same render", () => {
    const form = billing({ hourly_rate: "150.00", fixed_price: "0" });
    act(() => form.result.current[1]((f) => ({ ...f, hourly: "200" })));
    form.rerender({ project: { hourly_rate: "160", fixed_price: "900" } });
    // What a save built from this render sends.
    const [now] = form.result.current;
    expect({ hourly_rate: now.hourly, fixed_price: now.fixed }).toEqual({ hourly_rate: "200", fixed_price: "900" });
  });

  it("follows the read wholly once the form is marked stored, even in the service's own spelling", () => {
    const form = billing({ hourly_rate: "150.00", fixed_price: "0" });
    act(() => form.result.current[1]((f) => ({ ...f, hourly: "200" })));
    act(() => form.result.current[3]());
    form.rerender({ project: { hourly_rate: "200.00", fixed_price: "0" } });
    expect(form.result.current[0]).toEqual({ hourly: "200.00", fixed: "0" });
  });

  it("keeps a value typed while the save was on its way, after the form is marked stored", () => {
    const form = billing({ hourly_rate: "150.00", fixed_price: "0" });
    act(() => form.result.current[1]((f) => ({ ...f, hourly: "200" })));
    act(() => form.result.current[3]());
    act(() => form.result.current[1]((f) => ({ ...f, fixed: "5" })));
    form.rerender({ project: { hourly_rate: "200.00", fixed_price: "0" } });
    expect(form.result.current[0]).toEqual({ hourly: "200.00", fixed: "5" });
  });
});

describe("the record a dialog was opened on", () => {
  it("is the list's row as read now, or as it was opened once the list no longer holds it", () => {
    const opened = { id: 2, name: "Alfa" };
    expect(asReadNow(opened, [{ id: 1, name: "Beta" }, { id: 2, name: "Alfa (nou)" }])).toEqual({ id: 2, name: "Alfa (nou)" });
    expect(asReadNow(opened, [{ id: 1, name: "Beta" }])).toBe(opened);
    expect(asReadNow(opened, undefined)).toBe(opened);
  });
});
