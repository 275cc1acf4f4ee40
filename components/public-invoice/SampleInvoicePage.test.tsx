import { act, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { sonnerMock } from "@/components/auth/test-support";
import { HIGHLIGHT_MS, SampleInvoicePage } from "./SampleInvoicePage";

vi.mock("sonner", () => sonnerMock());

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("the sample invoice page", () => {
  it("highlights the payment section for 2 s after Plătește acum", async () => {
    vi.useFakeTimers();
    render(<SampleInvoicePage />);
    act(() => screen.getByRole("button", { name: "Plătește acum" }).click());
    const section = screen.getByTestId("sample-payment");
    expect(section).toHaveAttribute("data-highlighted", "true");
    act(() => vi.advanceTimersByTime(HIGHLIGHT_MS - 1));
    expect(section).toHaveAttribute("data-highlighted", "true");
    act(() => vi.advanceTimersByTime(1));
    expect(section).toHaveAttribute("data-highlighted", "false");
  });

  it("copies through a hidden text area when the clipboard is not available", async () => {
    vi.stubGlobal("navigator", { ...navigator, clipboard: undefined });
    const copied: string[] = [];
    document.execCommand = vi.fn(() => {
      copied.push(document.querySelector("textarea")!.value);
      return true;
    });
    render(<SampleInvoicePage />);
    await act(async () => screen.getByRole("button", { name: "Copiază IBAN:" }).click());
    expect(copied).toEqual(["RO49RNCB0082044187360001"]);
    expect(document.querySelector("textarea")).toBeNull();
    expect(await screen.findByLabelText("Copiat")).toBeInTheDocument();
  });
});
