// Imported for its effect: the help model gets every curated guide.
import { curatedHelpContent } from "./curated-content";
import { setCuratedHelpContent } from "./help-model";

setCuratedHelpContent(curatedHelpContent);
