import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { useReadForm } from "./use-read-form";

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

  it("keeps what the user typed when the read changes under it", () => {
    const form = billing({ hourly_rate: "150.00", fixed_price: "0" });
    act(() => form.result.current[1]((f) => ({ ...f, hourly: "200" })));
    form.rerender({ project: { hourly_rate: "150.00", fixed_price: "900" } });
    expect(form.result.current[0]).toEqual({ hourly: "200", fixed: "0" });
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
    expect(form.result.current[0]).toEqual({ hourly: "180", fixed: "900" });
    expect(form.result.current[2]).toEqual({ hourly: "190", fixed: "0" });
  });
});
