import { createContext, useContext, useEffect, useState, type ReactNode } from "react";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { sonnerMock, toasts } from "@/components/auth/test-support";
import { CardPaymentForm, MISSING_KEY_TEXT } from "./CardPaymentForm";

vi.mock("sonner", () => sonnerMock());

// The provider's library, faked: a provider object with the two confirmations.
const provider = { confirmPayment: vi.fn(), confirmSetup: vi.fn() };
const loadStripe = vi.fn((_key: string, _options?: unknown) => providerReady);
let providerReady: Promise<typeof provider> = Promise.resolve(provider);
let wallets: Record<string, boolean> | undefined;

vi.mock("@stripe/stripe-js/pure", () => ({ loadStripe: (key: string, options?: unknown) => loadStripe(key, options) }));
vi.mock("@stripe/react-stripe-js", () => {
  const Ctx = createContext<typeof provider | null>(null);
  return {
    Elements: ({ stripe, children }: { stripe: Promise<typeof provider>; children: ReactNode }) => {
      const [loaded, setLoaded] = useState<typeof provider | null>(null);
      useEffect(() => void Promise.resolve(stripe).then(setLoaded), [stripe]);
      return <Ctx.Provider value={loaded}>{children}</Ctx.Provider>;
    },
    useStripe: () => useContext(Ctx),
    useElements: () => (useContext(Ctx) ? { fake: "elements" } : null),
    PaymentElement: () => <div data-testid="payment-element" />,
    ExpressCheckoutElement: ({ onReady }: { onReady: (e: unknown) => void }) => {
      useEffect(() => onReady({ availablePaymentMethods: wallets }), [onReady]);
      return <div>express</div>;
    },
  };
});

let seq = 0;
const freshKey = () => `pk_test_${++seq}`;

beforeEach(() => {
  loadStripe.mockClear();
  provider.confirmPayment.mockReset();
  provider.confirmSetup.mockReset();
  providerReady = Promise.resolve(provider);
  wallets = undefined;
  for (const fn of Object.values(toasts)) fn.mockReset();
});

describe("the card payment form", () => {
  it("without a key shows only that card payment is not configured", () => {
    render(<CardPaymentForm clientSecret="cs_1" />);
    expect(screen.getByText(MISSING_KEY_TEXT)).toBeInTheDocument();
    expect(screen.queryByRole("button")).not.toBeInTheDocument();
    expect(loadStripe).not.toHaveBeenCalled();
  });

  it("loads the provider once per key and account", async () => {
    const key = freshKey();
    render(
      <>
        <CardPaymentForm clientSecret="a" publishableKey={key} stripeAccount="acct_1" />
        <CardPaymentForm clientSecret="b" publishableKey={key} stripeAccount="acct_1" />
        <CardPaymentForm clientSecret="c" publishableKey={key} stripeAccount="acct_2" />
      </>,
    );
    await waitFor(() => expect(screen.getAllByRole("button", { name: "Plătește" })[0]).toBeEnabled());
    expect(loadStripe.mock.calls).toEqual([
      [key, { stripeAccount: "acct_1" }],
      [key, { stripeAccount: "acct_2" }],
    ]);
  });

  it("keeps the button disabled until the provider loads and while confirming; a payment awaits onConfirm before onSuccess", async () => {
    let release!: () => void;
    providerReady = new Promise((resolve) => (release = () => resolve(provider)));
    let finishConfirm!: () => void;
    const order: string[] = [];
    const onConfirm = vi.fn((id: string) => new Promise<void>((resolve) => (finishConfirm = () => (order.push(`confirm ${id}`), resolve()))));
    const onSuccess = vi.fn(() => order.push("success"));
    provider.confirmPayment.mockResolvedValue({ paymentIntent: { id: "pi_9", status: "succeeded" } });
    render(<CardPaymentForm clientSecret="cs" publishableKey={freshKey()} submitLabel="Plătește 10.00 RON" onConfirm={onConfirm} onSuccess={onSuccess} />);
    const button = screen.getByRole("button", { name: "Plătește 10.00 RON" });
    expect(button).toBeDisabled();
    release();
    await waitFor(() => expect(button).toBeEnabled());
    await userEvent.click(button);
    await waitFor(() => expect(onConfirm).toHaveBeenCalledWith("pi_9"));
    expect(button).toBeDisabled();
    expect(onSuccess).not.toHaveBeenCalled();
    finishConfirm();
    await waitFor(() => expect(order).toEqual(["confirm pi_9", "success"]));
    await waitFor(() => expect(button).toBeEnabled());
    expect(provider.confirmPayment).toHaveBeenCalledWith({
      elements: { fake: "elements" },
      confirmParams: { return_url: window.location.href },
      redirect: "if_required",
    });
  });

  it("a setup confirmation calls onSuccess only", async () => {
    const onConfirm = vi.fn();
    const onSuccess = vi.fn();
    provider.confirmSetup.mockResolvedValue({ setupIntent: { id: "seti_1" } });
    render(<CardPaymentForm clientSecret="cs" publishableKey={freshKey()} mode="setup" onConfirm={onConfirm} onSuccess={onSuccess} />);
    const button = screen.getByRole("button", { name: "Plătește" });
    await waitFor(() => expect(button).toBeEnabled());
    await userEvent.click(button);
    await waitFor(() => expect(onSuccess).toHaveBeenCalledOnce());
    expect(onConfirm).not.toHaveBeenCalled();
    expect(provider.confirmPayment).not.toHaveBeenCalled();
  });

  it.each([
    [{ error: { message: "Cardul a fost refuzat." } }, "Cardul a fost refuzat."],
    [{ error: {} }, "Plata nu a putut fi finalizată."],
  ])("a provider error is told and nothing else happens", async (answer, text) => {
    const onSuccess = vi.fn();
    provider.confirmPayment.mockResolvedValue(answer);
    render(<CardPaymentForm clientSecret="cs" publishableKey={freshKey()} onSuccess={onSuccess} />);
    const button = screen.getByRole("button", { name: "Plătește" });
    await waitFor(() => expect(button).toBeEnabled());
    await userEvent.click(button);
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith(text));
    expect(onSuccess).not.toHaveBeenCalled();
  });

  it.each([
    [undefined, true, false],
    [{ applePay: false, googlePay: false, link: false }, true, false],
    [{ applePay: false, googlePay: true, link: true }, false, true],
  ])("the express area with wallets %j is hidden: %s, shows the divider: %s", async (available, hidden, divider) => {
    wallets = available;
    render(<CardPaymentForm clientSecret="cs" publishableKey={freshKey()} expressCheckout dividerLabel="sau cu cardul" />);
    await screen.findByText("express");
    await waitFor(() => expect(screen.getByTestId("express-checkout").hidden).toBe(hidden));
    expect(screen.queryByText("sau cu cardul") !== null).toBe(divider);
  });
});
