"use client";

import { useMemo, useState } from "react";
import { Elements, ExpressCheckoutElement, PaymentElement, useElements, useStripe } from "@stripe/react-stripe-js";
import type { Appearance, StripeExpressCheckoutElementReadyEvent, StripePaymentElementOptions } from "@stripe/stripe-js";
import { Loader2 } from "lucide-react";
import { toast } from "sonner";
import { DEFAULT_PUBLISHABLE_KEY, PAYMENT_FAILED_TEXT, loadCardProvider } from "@/lib/portal/card-provider";

export interface CardPaymentFormProps {
  clientSecret: string;
  publishableKey?: string;
  /** The connected account the payment belongs to. */
  stripeAccount?: string;
  defaultEmail?: string;
  mode?: "payment" | "setup";
  submitLabel?: string;
  onConfirm?: (paymentIntentId: string) => Promise<unknown> | unknown;
  onSuccess?: () => void;
  expressCheckout?: boolean;
  layout?: "tabs" | "accordion";
  paymentMethodOrder?: string[];
  appearance?: Appearance;
  dividerLabel?: string;
}

export const MISSING_KEY_TEXT = "Plata cu cardul nu este configurată (lipsește cheia publică Stripe).";
export { PAYMENT_FAILED_TEXT };

/** How many wallet methods the express area can offer. */
export function countWallets(available: StripeExpressCheckoutElementReadyEvent["availablePaymentMethods"]): number {
  return available ? Object.values(available).filter(Boolean).length : 0;
}

type FieldsProps = Required<Pick<CardPaymentFormProps, "mode" | "submitLabel" | "expressCheckout" | "layout" | "dividerLabel" | "defaultEmail">> &
  Pick<CardPaymentFormProps, "onConfirm" | "onSuccess" | "paymentMethodOrder">;

function PaymentFields({ mode, submitLabel, expressCheckout, layout, dividerLabel, defaultEmail, paymentMethodOrder, onConfirm, onSuccess }: FieldsProps) {
  const stripe = useStripe();
  const elements = useElements();
  const [busy, setBusy] = useState(false);
  const [wallets, setWallets] = useState<number | null>(null);

  const confirm = async () => {
    if (!stripe || !elements || busy) return;
    setBusy(true);
    try {
      const params = { elements, confirmParams: { return_url: window.location.href }, redirect: "if_required" as const };
      if (mode === "setup") {
        const result = await stripe.confirmSetup(params);
        if (result.error) {
          toast.error(result.error.message || PAYMENT_FAILED_TEXT);
          return;
        }
        onSuccess?.();
        return;
      }
      const result = await stripe.confirmPayment(params);
      if (result.error) {
        toast.error(result.error.message || PAYMENT_FAILED_TEXT);
        return;
      }
      if (result.paymentIntent?.id && onConfirm) await onConfirm(result.paymentIntent.id);
      onSuccess?.();
    } catch {
      toast.error(PAYMENT_FAILED_TEXT);
    } finally {
      setBusy(false);
    }
  };

  const elementOptions: StripePaymentElementOptions = {
    layout,
    wallets: { applePay: "auto", googlePay: "auto" },
    ...(paymentMethodOrder ? { paymentMethodOrder } : {}),
    ...(defaultEmail ? { defaultValues: { billingDetails: { email: defaultEmail } } } : {}),
  };

  return (
    <form
      className="space-y-3"
      onSubmit={(e) => {
        e.preventDefault();
        void confirm();
      }}
    >
      {expressCheckout ? (
        <div hidden={wallets === 0} data-testid="express-checkout">
          <ExpressCheckoutElement
            options={{ buttonHeight: 48, paymentMethods: { link: "auto" } }}
            onReady={(event) => setWallets(countWallets(event.availablePaymentMethods))}
            onConfirm={() => void confirm()}
          />
          {wallets !== null && wallets > 0 && dividerLabel ? (
            <div className="my-3 flex items-center gap-2 text-xs text-slate-500">
              <span className="h-px flex-1 bg-slate-200" />
              {dividerLabel}
              <span className="h-px flex-1 bg-slate-200" />
            </div>
          ) : null}
        </div>
      ) : null}
      <PaymentElement options={elementOptions} />
      <button
        type="submit"
        disabled={!stripe || !elements || busy}
        className="inline-flex w-full items-center justify-center gap-2 rounded-md bg-indigo-600 px-4 py-2.5 text-sm font-semibold text-white hover:bg-indigo-700 disabled:cursor-not-allowed disabled:opacity-50"
      >
        {busy ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : null}
        {submitLabel}
      </button>
    </form>
  );
}

/** The one card-payment form: the provider draws the fields, the page gets the result. */
export function CardPaymentForm({
  clientSecret,
  publishableKey = "",
  stripeAccount = "",
  defaultEmail = "",
  mode = "payment",
  submitLabel = "Plătește",
  onConfirm,
  onSuccess,
  expressCheckout = false,
  layout = "tabs",
  paymentMethodOrder,
  appearance = { theme: "stripe" },
  dividerLabel = "",
}: CardPaymentFormProps) {
  const key = publishableKey || DEFAULT_PUBLISHABLE_KEY;
  const provider = useMemo(() => loadCardProvider(key, stripeAccount), [key, stripeAccount]);
  if (!key) return <p className="text-sm text-amber-800">{MISSING_KEY_TEXT}</p>;
  return (
    <Elements stripe={provider} options={{ clientSecret, appearance }}>
      <PaymentFields
        mode={mode}
        submitLabel={submitLabel}
        expressCheckout={expressCheckout}
        layout={layout}
        dividerLabel={dividerLabel}
        defaultEmail={defaultEmail}
        paymentMethodOrder={paymentMethodOrder}
        onConfirm={onConfirm}
        onSuccess={onSuccess}
      />
    </Elements>
  );
}
