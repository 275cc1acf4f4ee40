"use client";

import { AuthErrorView, type ErrorViewProps } from "@/components/layout/error-view";

export default function AuthError(props: ErrorViewProps) {
  return <AuthErrorView {...props} />;
}
