"use client";

import { useRef, useState, type ReactNode } from "react";
import Link from "next/link";
import { useForm } from "react-hook-form";
import { toast } from "sonner";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { ApiError } from "@/lib/api/api-error";
import { errorText } from "@/lib/api/error-text";
import { authApi, requiresTwoFactor } from "@/lib/api/auth";
import { useAuthStore } from "@/lib/auth/store";
import type { AuthResponse, LoginAnswer } from "@/lib/auth/types";
import { PasswordField, TextField, primaryButtonClass } from "../fields";
import { RecaptchaNotice } from "../RecaptchaNotice";
import { useIsIosShell } from "@/lib/desktop/mobile-shell";
import { captchaActive, captchaTokenFor, useRecaptchaConfig } from "../use-recaptcha-config";
import { zodResolver } from "../zod-resolver";
import { CodeStep } from "./CodeStep";
import type { LoginValues } from "./login-schemas";

// The rules come with the first check of the form, not with the page.
const loginRules = () => import("./login-schemas").then((m) => m.loginSchema);

// Asked for only when the service suspects a bot.
const sliderDialog = onDemand(() => import("../slider/SliderDialog"));

function failureText(error: unknown, fallback: string): string {
  return errorText(error, fallback);
}

export interface SignInFlowProps {
  /** Called with the session once it is stored, after the welcome toast. */
  onSignedIn: (answer: AuthResponse) => void;
  challengeSubtitle: string;
  /** Shown above the first step only. */
  intro?: ReactNode;
  /** The two-factor field's placeholder, where the screen shows one. */
  codePlaceholder?: string;
}

/** Password, two-factor code and slider challenge: the sign-in page's and the landing dialog's steps. */
export function SignInFlow({ onSignedIn, challengeSubtitle, intro, codePlaceholder }: SignInFlowProps) {
  const setAuth = useAuthStore((s) => s.setAuth);
  const { data: captcha } = useRecaptchaConfig();
  const iosShell = useIsIosShell();

  const [challengeToken, setChallengeToken] = useState<string | null>(null);
  const [sliderOpen, setSliderOpen] = useState(false);
  // Each opening starts a fresh challenge, also when a solved one was refused and the dialog stays open.
  const [sliderRound, setSliderRound] = useState(0);
  const slider = useOnDemand(sliderDialog, sliderOpen);
  const keptValues = useRef<LoginValues | null>(null);

  const form = useForm<LoginValues>({
    resolver: zodResolver(loginRules),
    defaultValues: { email: "", password: "", remember_me: false },
  });

  const finish = (answer: AuthResponse) => {
    setAuth(answer);
    toast.success(`Bun venit, ${answer.user.full_name || answer.user.email}!`);
    onSignedIn(answer);
  };

  const handleAnswer = (answer: LoginAnswer | AuthResponse) => {
    if (requiresTwoFactor(answer)) {
      setChallengeToken(answer.challenge_token);
      toast.info("Introdu codul din aplicația de autentificare.");
      return;
    }
    finish(answer);
  };

  const handleFailure = (error: unknown, values: LoginValues) => {
    if (error instanceof ApiError && error.code === "recaptcha_challenge_required") {
      keptValues.current = values;
      setSliderRound((round) => round + 1);
      setSliderOpen(true);
      return;
    }
    toast.error(failureText(error, "Eroare la autentificare. Încearcă din nou."));
  };

  const signIn = async (values: LoginValues, challengePass?: string) => {
    const recaptcha_token = await captchaTokenFor(captcha, "login");
    const answer = await authApi.login({
      email: values.email.trim(),
      password: values.password,
      remember_me: values.remember_me,
      ...(recaptcha_token ? { recaptcha_token } : {}),
      ...(challengePass ? { challenge_pass: challengePass } : {}),
    });
    handleAnswer(answer);
  };

  const submit = form.handleSubmit(async (values) => {
    try {
      await signIn(values);
    } catch (error) {
      handleFailure(error, values);
    }
  });

  const onChallengeSolved = async (challengePass: string) => {
    const values = keptValues.current;
    if (!values) return;
    try {
      await signIn(values, challengePass);
      setSliderOpen(false);
    } catch (error) {
      setSliderOpen(false);
      handleFailure(error, values);
    }
  };

  const submitCode = async (code: string): Promise<boolean> => {
    if (!challengeToken) return false;
    try {
      handleAnswer(await authApi.verify2fa({ challenge_token: challengeToken, code }));
      return true;
    } catch (error) {
      toast.error(failureText(error, "Cod invalid. Reîncearcă."));
      return false;
    }
  };

  const { errors, isSubmitting } = form.formState;

  return (
    <>
      {challengeToken ? (
        <CodeStep onSubmit={submitCode} onBack={() => setChallengeToken(null)} placeholder={codePlaceholder} />
      ) : (
        <>
          {intro}
          <form onSubmit={submit} noValidate className="space-y-4">
            <TextField
              label="Email sau telefon"
              autoComplete="username"
              error={errors.email?.message}
              {...form.register("email")}
            />
            <PasswordField
              label="Parolă"
              autoComplete="current-password"
              error={errors.password?.message}
              {...form.register("password")}
            />
            <div className="flex items-center justify-between text-sm">
              <label className="inline-flex items-center gap-2 text-slate-700">
                <input type="checkbox" className="h-4 w-4 rounded border-slate-300" {...form.register("remember_me")} />
                Rămâi logat
              </label>
              <Link href="/reset-password" className="text-slate-600 underline hover:text-slate-900">
                Ai uitat parola?
              </Link>
            </div>
            <button type="submit" disabled={isSubmitting} className={primaryButtonClass}>
              Autentificare
            </button>
            {!iosShell ? (
              <p className="text-center text-sm text-slate-600">
                Nu ai un cont?{" "}
                <Link href="/register" className="font-medium text-slate-900 underline">
                  Creează unul
                </Link>
              </p>
            ) : null}
          </form>
        </>
      )}
      {captchaActive(captcha) ? <RecaptchaNotice /> : null}

      {sliderOpen && slider ? (
        <slider.SliderDialog
          round={sliderRound}
          subtitle={challengeSubtitle}
          onSolved={(pass) => void onChallengeSolved(pass)}
          onCancel={() => setSliderOpen(false)}
        />
      ) : null}
    </>
  );
}
