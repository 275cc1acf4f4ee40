import { CommunicationSettingsPage } from "@/components/settings/communication/CommunicationSettingsPage";

export default function Page() {
  return <CommunicationSettingsPage />;
}
