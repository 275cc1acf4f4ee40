import { SetupPasswordPage } from "@/components/portal/SetupPasswordPage";

export default function Page() {
  return <SetupPasswordPage />;
}
