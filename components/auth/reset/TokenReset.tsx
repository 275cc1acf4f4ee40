"use client";

import { useForm } from "react-hook-form";
import { toast } from "sonner";
import { authApi } from "@/lib/api/auth";
import { errorText } from "@/lib/api/error-text";
import { primaryButtonClass } from "../fields";
import { zodResolver } from "../zod-resolver";
import { NewPasswordFields } from "./NewPasswordFields";
import type { TokenResetValues } from "./reset-schemas";

// The rules come with the first check of the form, not with the page.
const tokenResetRules = () => import("./reset-schemas").then((m) => m.tokenResetSchema);

/** The page opened from the e-mailed link. */
export function TokenReset({ token, onDone }: { token: string; onDone: () => void }) {
  const form = useForm<TokenResetValues>({
    resolver: zodResolver(tokenResetRules),
    defaultValues: { new_password: "", confirm_password: "" },
  });
  const submit = form.handleSubmit(async ({ new_password }) => {
    try {
      await authApi.passwordResetConfirm(token, new_password);
      onDone();
    } catch (error) {
      toast.error(errorText(error, "Link invalid sau expirat."));
    }
  });
  return (
    <form onSubmit={submit} noValidate className="space-y-4">
      <NewPasswordFields register={form.register} errors={form.formState.errors} />
      <button type="submit" disabled={form.formState.isSubmitting} className={primaryButtonClass}>
        Resetează parola
      </button>
    </form>
  );
}
