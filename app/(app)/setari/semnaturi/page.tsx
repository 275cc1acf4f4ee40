import { SignaturesSettingsPage } from "@/components/signatures/SignaturesSettingsPage";

export default function Page() {
  return <SignaturesSettingsPage />;
}
