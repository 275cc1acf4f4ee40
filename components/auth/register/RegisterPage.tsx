"use client";

import { errorText } from "@/lib/api/error-text";
import { useEffect, useState } from "react";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { Controller, useForm } from "react-hook-form";
import { toast } from "sonner";
import { Info, LoaderCircle, Search } from "lucide-react";
import { PhoneField } from "@/components/ui/phone-field";
import { authApi } from "@/lib/api/auth";
import { companyLookupApi } from "@/lib/api/company-lookup";
import { AuthCard } from "../AuthCard";
import { registerFields } from "../company-register-fields";
import { PasswordField, TextField, primaryButtonClass, secondaryButtonClass } from "../fields";
import { PasswordStrengthMeter } from "../PasswordStrengthMeter";
import { RecaptchaNotice } from "../RecaptchaNotice";
import { isIosShell } from "@/lib/desktop/mobile-shell";
import { captchaActive, captchaTokenFor, useRecaptchaConfig } from "../use-recaptcha-config";
import { zodResolver } from "../zod-resolver";
import { registrationFailure } from "./registration-errors";
import type { RegisterValues } from "./register-schema";
import { STEPS, STEP_FIELDS, registerDefaults, stepOfField } from "./register-steps";

// The rules come with the first check of the form, not with the page.
const registerRules = () => import("./register-schema").then((m) => m.registerSchema);

type Step = 1 | 2 | 3;

const CUI_REGISTERED = "Există deja o firmă înregistrată cu acest CUI. Autentifică-te.";

export function RegisterPage() {
  const router = useRouter();
  const { data: captcha } = useRecaptchaConfig();
  const [step, setStep] = useState<Step>(1);
  const [ios, setIos] = useState<boolean | null>(null);
  const [lookingUp, setLookingUp] = useState(false);
  const [checking, setChecking] = useState(false);
  const [filledFromRegister, setFilledFromRegister] = useState(false);

  const form = useForm<RegisterValues>({ resolver: zodResolver(registerRules), defaultValues: registerDefaults });
  const { register, formState, setError, setValue, getValues, watch, control, trigger } = form;
  const errors = formState.errors;

  useEffect(() => {
    const inIos = isIosShell();
    setIos(inIos);
    if (inIos) router.replace("/login");
  }, [router]);

  /** False when the tax id is already registered; an error of the check lets the user go on. */
  const checkAvailable = async (cui: string): Promise<boolean> => {
    try {
      const { registered } = await companyLookupApi.cuiAvailable(cui);
      if (registered) {
        setError("company_cui", { type: "registered", message: CUI_REGISTERED });
        toast.error("Există deja o firmă cu acest CUI.");
        return false;
      }
    } catch {
      // The check is a courtesy; the service refuses a taken tax id at registration anyway.
    }
    return true;
  };

  const lookUp = async () => {
    const cui = getValues("company_cui").trim();
    if (cui.length < 2) {
      setError("company_cui", { type: "lookup", message: "Introdu un CUI valid." });
      return;
    }
    setLookingUp(true);
    try {
      const found = registerFields(await companyLookupApi.lookupPublic(cui));
      const set = (field: keyof RegisterValues, value: string | undefined) => {
        if (value !== undefined) setValue(field, value, { shouldDirty: true });
      };
      set("company_name", found.name);
      set("company_registration_number", found.registration_number);
      set("company_address", found.address);
      set("company_city", found.city);
      set("company_county", found.county);
      set("company_postal_code", found.postal_code);
      setValue("company_is_vat_payer", found.is_vat_payer, { shouldDirty: true });
      form.clearErrors(["company_cui", "company_name"]);
      setFilledFromRegister(true);
      toast.success(`Date găsite: ${getValues("company_name")}`);
      await checkAvailable(cui);
    } catch (error) {
      toast.error(errorText(error, "Nu am găsit firma după acest CUI."));
    } finally {
      setLookingUp(false);
    }
  };

  const next = async () => {
    if (!(await trigger(STEP_FIELDS[step]))) return;
    if (step === 1) {
      setChecking(true);
      const available = await checkAvailable(getValues("company_cui").trim());
      setChecking(false);
      if (!available) return;
    }
    setStep((s) => (s < 3 ? ((s + 1) as Step) : s));
  };

  const submit = form.handleSubmit(async (values) => {
    const recaptcha_token = await captchaTokenFor(captcha, "register");
    try {
      await authApi.register({
        email: values.email.trim(),
        password: values.password,
        full_name: values.full_name.trim(),
        phone: values.phone,
        company_name: values.company_name.trim(),
        company_cui: values.company_cui.trim(),
        company_registration_number: values.company_registration_number.trim(),
        company_address: values.company_address.trim(),
        company_city: values.company_city.trim(),
        company_county: values.company_county.trim(),
        company_postal_code: values.company_postal_code.trim(),
        company_is_vat_payer: values.company_is_vat_payer,
        accepts_marketing_email: values.accepts_marketing_email,
        accepts_marketing_sms: values.accepts_marketing_sms,
        ...(recaptcha_token ? { recaptcha_token } : {}),
      });
      toast.success("Cont creat! Confirmă-ți contul.");
      router.push(`/verify-account?email=${encodeURIComponent(values.email.trim())}`);
    } catch (error) {
      const failure = registrationFailure(error);
      if (failure.kind === "field") {
        setStep(failure.step);
        setError(failure.field, { type: "server", message: failure.message });
      } else {
        toast.error(failure.message);
      }
    }
  }, (invalid) => {
    // A field of an earlier step that no longer passes: show that step rather than do nothing.
    const steps = Object.keys(invalid).map((field) => stepOfField(field as keyof RegisterValues));
    if (steps.length) setStep(Math.min(...steps) as Step);
  });

  // A submit from an earlier step (Enter in a field) only advances.
  const onFormSubmit = (event: React.FormEvent<HTMLFormElement>) => {
    if (step < 3) {
      event.preventDefault();
      void next();
      return;
    }
    void submit(event);
  };

  if (ios !== false) return null;

  const password = watch("password");

  return (
    <AuthCard title="Creează cont firmă" subtitle={`Pasul ${step} din ${STEPS.length} · ${STEPS[step - 1]}`}>
      <form onSubmit={onFormSubmit} noValidate className="space-y-4">
        {step === 1 ? (
          <>
            <div>
              <div className="flex items-end gap-2">
                <TextField className="flex-1" label="CUI" error={errors.company_cui?.message} {...register("company_cui")} />
                <button type="button" onClick={() => void lookUp()} disabled={lookingUp} className={`${secondaryButtonClass} mb-[1px]`}>
                  {lookingUp ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden /> : <Search className="h-4 w-4" aria-hidden />}
                  Caută
                </button>
              </div>
              {filledFromRegister ? (
                <p className="mt-1 flex items-center text-xs text-emerald-700">
                  <Info className="h-3 w-3" aria-hidden /> Date completate automat din ANAF. Poți edita mai jos.
                </p>
              ) : null}
            </div>
            <TextField label="Denumirea firmei" error={errors.company_name?.message} {...register("company_name")} />
            <TextField label="Nr. Reg. Comerț" maxLength={50} error={errors.company_registration_number?.message} {...register("company_registration_number")} />
            <TextField label="Adresă" maxLength={1000} error={errors.company_address?.message} {...register("company_address")} />
            <div className="grid grid-cols-2 gap-3">
              <TextField label="Localitate" maxLength={100} error={errors.company_city?.message} {...register("company_city")} />
              <TextField label="Județ" maxLength={100} error={errors.company_county?.message} {...register("company_county")} />
            </div>
            <TextField label="Cod poștal" maxLength={20} error={errors.company_postal_code?.message} {...register("company_postal_code")} />
            <label className="inline-flex items-center gap-2 text-sm text-slate-700">
              <input type="checkbox" className="h-4 w-4 rounded border-slate-300" {...register("company_is_vat_payer")} />
              Firma este plătitoare de TVA
            </label>
          </>
        ) : null}

        {step === 2 ? (
          <>
            <TextField label="Nume complet" autoComplete="name" error={errors.full_name?.message} {...register("full_name")} />
            <TextField label="Email" type="email" autoComplete="email" error={errors.email?.message} {...register("email")} />
            <PasswordField
              label="Parolă"
              autoComplete="new-password"
              error={errors.password?.message}
              hint={<PasswordStrengthMeter password={password} />}
              {...register("password")}
            />
            <PasswordField
              label="Confirmă parola"
              autoComplete="new-password"
              error={errors.confirm_password?.message}
              {...register("confirm_password")}
            />
          </>
        ) : null}

        {step === 3 ? (
          <>
            <div>
              <span className="mb-1 block text-sm font-medium text-slate-700">Telefon (opțional)</span>
              <Controller
                control={control}
                name="phone"
                render={({ field }) => <PhoneField value={field.value} onChange={field.onChange} error={errors.phone?.message} />}
              />
            </div>
            <label className="flex items-center gap-2 text-sm text-slate-700">
              <input type="checkbox" className="h-4 w-4 rounded border-slate-300" {...register("accepts_marketing_email")} />
              Accept noutăți și oferte pe email
            </label>
            <label className="flex items-center gap-2 text-sm text-slate-700">
              <input type="checkbox" className="h-4 w-4 rounded border-slate-300" {...register("accepts_marketing_sms")} />
              Accept noutăți și oferte prin SMS
            </label>
          </>
        ) : null}

        <div className="flex gap-2 pt-2">
          {step > 1 ? (
            <button type="button" onClick={() => setStep((s) => (s > 1 ? ((s - 1) as Step) : s))} className={secondaryButtonClass}>
              Înapoi
            </button>
          ) : null}
          {step < 3 ? (
            <button type="button" onClick={() => void next()} disabled={checking} className={primaryButtonClass}>
              {checking ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden /> : null}
              Continuă
            </button>
          ) : (
            <button type="submit" disabled={formState.isSubmitting} className={primaryButtonClass}>
              {formState.isSubmitting ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden /> : null}
              Creează cont
            </button>
          )}
        </div>
      </form>

      <p className="mt-4 text-center text-xs text-slate-500">
        Prin crearea contului ești de acord cu{" "}
        <Link href="/termeni" className="underline">
          Termenii și condițiile
        </Link>{" "}
        și{" "}
        <Link href="/confidentialitate" className="underline">
          Politica de confidențialitate
        </Link>
        .
      </p>
      {captchaActive(captcha) ? <RecaptchaNotice /> : null}
      <p className="mt-4 text-center text-sm text-slate-600">
        Ai deja cont?{" "}
        <Link href="/login" className="font-medium text-slate-900 underline">
          Autentifică-te
        </Link>
      </p>
    </AuthCard>
  );
}
